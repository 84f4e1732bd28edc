#include "platform/pc/scan_out.h"

#include "platform/pc/text_scan_out.h"

namespace {

// 400 displayed scan lines; each picture row is every other one.
constexpr int DisplayedLines = 400;
// 256-colour mode: one address-counter step fetches four pixels, one a plane.
constexpr int PixelsPerCharacterClock = 4;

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

void ScanOut(const VgaAdapter& vga, std::int64_t refresh, Picture& picture) {
    if (!GraphicsMode(vga.graphics)) {
        ScanOutText(vga, refresh, picture);
        return;
    }
    SetPictureSize(picture, PictureWidth, PictureHeight);
    std::uint8_t colours[256][3];
    for (unsigned i = 0; i < 256; ++i) {
        const DacEntry& entry = vga.dac.entries[i];
        colours[i][0] = ExpandDacValue(entry.red);
        colours[i][1] = ExpandDacValue(entry.green);
        colours[i][2] = ExpandDacValue(entry.blue);
    }
    const CrtController& crtc = vga.crtc;
    const unsigned linesPerRow = (crtc.maximumScanLine & 0x1Fu) + 1u;
    const unsigned rowAdvance = 2u * crtc.offset;
    const unsigned start = StartAddress(crtc);
    std::uint8_t* out = picture.rgb.data();
    for (int y = 0; y < PictureHeight; ++y) {
        const unsigned line = static_cast<unsigned>(y) * (DisplayedLines / PictureHeight);
        const unsigned rowCounter = start + (line / linesPerRow) * rowAdvance;
        for (unsigned clock = 0; clock < PictureWidth / PixelsPerCharacterClock; ++clock) {
            // One fetch gives the four planes' bytes: pixels 4c to 4c + 3.
            std::uint32_t cell = vga.cells[MemoryAddress(crtc, rowCounter + clock)];
            for (int plane = 0; plane < PixelsPerCharacterClock; ++plane, cell >>= 8) {
                const std::uint8_t* colour = colours[cell & 0xFFu];
                out[0] = colour[0];
                out[1] = colour[1];
                out[2] = colour[2];
                out += 3;
            }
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
