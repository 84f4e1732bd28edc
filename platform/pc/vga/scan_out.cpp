#include "platform/pc/vga/scan_out.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "platform/pc/vga/text_scan_out.h"

namespace {

// 256-colour mode: one address-counter step fetches four pixels, one a plane.
constexpr int PixelsPerCharacterClock = 4;
// Maximum Scan Line: bits 0-4 are the scan lines per row less one; bit 7
// doubles every line.
constexpr std::uint8_t MaximumScanLineMask = 0x1F;
constexpr std::uint8_t MaximumScanLineDoubleScan = 0x80;

}  // namespace

std::uint16_t MemoryAddress(const CrtController& crtc, unsigned counter) {
    counter &= 0xFFFFu;
    if ((crtc.underlineLocation & UnderlineDoubleword) != 0) {
        return static_cast<std::uint16_t>(counter << 2 | (counter >> 14 & 3u));
    }
    if ((crtc.modeControl & ModeControlByteMode) != 0) {
        return static_cast<std::uint16_t>(counter);
    }
    const unsigned wrapBit = (crtc.modeControl & ModeControlAddressWrap) != 0 ? 15u : 13u;
    return static_cast<std::uint16_t>(counter << 1 | (counter >> wrapBit & 1u));
}

void SetPictureSize(Picture& picture, int width, int height) {
    picture.width = width;
    picture.height = height;
    picture.rgb.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
}

bool ShowsNoPlanes(const VgaAdapter& vga, Picture& picture) {
    if (ScreenOff(vga.sequencer)) {
        std::fill(picture.rgb.begin(), picture.rgb.end(), std::uint8_t{0});
        return true;
    }
    if (PaletteFeedsScreen(vga.attribute)) {
        return false;
    }
    const DacEntry& entry = vga.dac.entries[vga.attribute.overscanColour & vga.dac.pelMask];
    const std::uint8_t overscan[3] = {ExpandDacValue(entry.red), ExpandDacValue(entry.green),
                                      ExpandDacValue(entry.blue)};
    for (std::size_t at = 0; at < picture.rgb.size(); at += 3) {
        std::memcpy(&picture.rgb[at], overscan, 3);
    }
    return true;
}

void ExpandColours(const VgaAdapter& vga, ScanOutColours& colours) {
    for (unsigned i = 0; i < 256; ++i) {
        // The PEL mask picks the entry each pixel value looks up.
        const DacEntry& entry = vga.dac.entries[i & vga.dac.pelMask];
        colours.rgb[i][0] = ExpandDacValue(entry.red);
        colours.rgb[i][1] = ExpandDacValue(entry.green);
        colours.rgb[i][2] = ExpandDacValue(entry.blue);
    }
}

void ScanOut(const VgaAdapter& vga, std::int64_t refresh, Picture& picture) {
    if (!GraphicsMode(vga.graphics)) {
        ScanOutText(vga, refresh, picture);
        return;
    }
    SetPictureSize(picture, PictureWidth, PictureHeight);
    ScanOutColours colours;
    ExpandColours(vga, colours);
    ScanOutLines(vga, colours, picture, 0, DisplayedLines, FrameStartOffset(vga.crtc));
}

unsigned FrameStartOffset(const CrtController& crtc) { return StartAddress(crtc) + BytePanning(crtc); }

void ScanOutLines(const VgaAdapter& vga, const ScanOutColours& colours, Picture& picture, int firstLine,
                  int endLine, unsigned frameStart) {
    constexpr int LinesPerPictureRow = DisplayedLines / PictureHeight;
    const int firstRow = (firstLine + LinesPerPictureRow - 1) / LinesPerPictureRow;
    const int endRow = std::min(PictureHeight, (endLine + LinesPerPictureRow - 1) / LinesPerPictureRow);
    if (firstRow >= endRow) {
        return;
    }
    std::uint8_t* out = picture.rgb.data() + static_cast<std::ptrdiff_t>(firstRow) * PictureWidth * 3;
    const std::size_t pixels = static_cast<std::size_t>(endRow - firstRow) * PictureWidth;
    if (!GraphicsMode(vga.graphics) || !EightBitPixels(vga.attribute) || ScreenOff(vga.sequencer)) {
        std::memset(out, 0, pixels * 3);
        return;
    }
    if (!PaletteFeedsScreen(vga.attribute)) {
        const std::uint8_t* overscan = colours.rgb[vga.attribute.overscanColour];
        for (std::size_t pixel = 0; pixel < pixels; ++pixel, out += 3) {
            std::memcpy(out, overscan, 3);
        }
        return;
    }
    const CrtController& crtc = vga.crtc;
    const unsigned linesPerRow = (crtc.maximumScanLine & MaximumScanLineMask) + 1u;
    // Double-scan shows each line the counters make twice.
    const unsigned doubleScan = (crtc.maximumScanLine & MaximumScanLineDoubleScan) != 0 ? 1u : 0u;
    const unsigned rowAdvance = 2u * crtc.offset;
    const unsigned start = frameStart;
    const unsigned lineCompare = LineCompare(crtc);
    const bool splitResetsPanning = (vga.attribute.modeControl & AttributeModePanningCompatibility) != 0;
    for (int y = firstRow; y < endRow; ++y) {
        const unsigned scanLine = static_cast<unsigned>(FirstScanLineOf(y));
        const unsigned line = scanLine >> doubleScan;
        unsigned rowCounter = start + (line / linesPerRow) * rowAdvance;
        unsigned panning = PanningPixels(vga.attribute);
        if (scanLine > lineCompare) {
            // The split screen: the counters restarted at 0 on the line
            // after the compare.
            rowCounter = (((scanLine - lineCompare - 1) >> doubleScan) / linesPerRow) * rowAdvance;
            panning = splitResetsPanning ? 0 : panning;
        }
        // One fetch gives the four planes' bytes: pixels 4c to 4c + 3. One
        // fetch more covers the pixels panning brings in at the right.
        std::uint8_t indices[PictureWidth + PixelsPerCharacterClock];
        for (unsigned clock = 0; clock <= PictureWidth / PixelsPerCharacterClock; ++clock) {
            const std::uint32_t cell = vga.cells[MemoryAddress(crtc, rowCounter + clock)];
            for (unsigned plane = 0; plane < PixelsPerCharacterClock; ++plane) {
                indices[clock * PixelsPerCharacterClock + plane] = static_cast<std::uint8_t>(cell >> (8 * plane));
            }
        }
        for (unsigned x = 0; x < PictureWidth; ++x, out += 3) {
            std::memcpy(out, colours.rgb[indices[x + panning]], 3);
        }
    }
}

std::uint64_t PictureHash(const Picture& picture) {
    std::uint64_t hash = 0xCBF29CE484222325ull;
    for (std::uint8_t byte : picture.rgb) {
        hash = (hash ^ byte) * 0x100000001B3ull;
    }
    return hash;
}
