#include "platform/pc/vga/scan_line.h"

#include <cstring>

namespace {

// Maximum Scan Line: bits 0-4 are the scan lines per row less one; bit 7
// doubles every line.
constexpr std::uint8_t MaximumScanLineMask = 0x1F;
constexpr std::uint8_t MaximumScanLineDoubleScan = 0x80;
// Preset Row Scan bits 0-4: the line of the first character row the frame
// starts on.
constexpr std::uint8_t PresetRowScanMask = 0x1F;

}  // namespace

unsigned FrameStartOffset(const CrtController& crtc) { return StartAddress(crtc) + BytePanning(crtc); }

LineFetch FetchFor(const VgaAdapter& vga, unsigned line, unsigned frameStart) {
    const CrtController& crtc = vga.crtc;
    const unsigned rowLines = (crtc.maximumScanLine & MaximumScanLineMask) + 1u;
    // Double scan shows each line the counters make twice.
    const unsigned doubleScan = (crtc.maximumScanLine & MaximumScanLineDoubleScan) != 0 ? 1u : 0u;
    const unsigned rowAdvance = 2u * crtc.offset;
    const unsigned lineCompare = LineCompare(crtc);
    if (line > lineCompare) {
        // The split screen: the counters restarted at 0, row scan too, on
        // the line after the compare.
        const unsigned counted = (line - lineCompare - 1) >> doubleScan;
        const bool compatibility = (vga.attribute.modeControl & AttributeModePanningCompatibility) != 0;
        return {counted / rowLines * rowAdvance, counted % rowLines, true, !compatibility};
    }
    const unsigned counted = (line >> doubleScan) + (crtc.presetRowScan & PresetRowScanMask);
    return {frameStart + counted / rowLines * rowAdvance, counted % rowLines, false,
            true};
}

void ExpandColours(const VgaAdapter& vga, LineColours& colours) {
    for (unsigned i = 0; i < 256; ++i) {
        // The PEL mask picks the entry each pixel value looks up.
        const DacEntry& entry = vga.dac.entries[i & vga.dac.pelMask];
        colours.rgb[i][0] = ExpandDacValue(entry.red);
        colours.rgb[i][1] = ExpandDacValue(entry.green);
        colours.rgb[i][2] = ExpandDacValue(entry.blue);
        colours.rgbPadded[i] = 0;
        std::memcpy(&colours.rgbPadded[i], colours.rgb[i], BytesPerPixel);
    }
    for (std::uint8_t i = 0; i < 16; ++i) {
        const std::uint8_t* rgb = colours.rgb[AttributeColour(vga.attribute, i)];
        std::uint8_t run[sizeof colours.attributeRun[i]];
        for (unsigned at = 0; at < sizeof run; ++at) {
            run[at] = rgb[at % BytesPerPixel];
        }
        std::memcpy(colours.attribute[i], rgb, BytesPerPixel);
        std::memcpy(colours.attributeRun[i], run, sizeof run);
    }
}
