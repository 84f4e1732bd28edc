/*
 * Composes the RGB picture from the adapter's registers, memory cells and DAC. Whole pictures and
 * bands of lines both go through ScanOutLines, which turns each address-counter step into a memory
 * address and each cell into four pixels. It takes colours already expanded by ExpandColours, so a
 * caller drawing in bands must expand them again once the DAC changes. Rows outside a band keep
 * what the caller's picture held.
 */
#include "platform/pc/scan_out.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

// 256-colour mode: one address-counter step fetches four pixels, one a plane.
constexpr int PixelsPerCharacterClock = 4;
// Maximum Scan Line: bits 0-4 are the scan lines per row less one; bit 7
// doubles every line.
constexpr std::uint8_t MaximumScanLineMask = 0x1F;
constexpr std::uint8_t MaximumScanLineDoubleScan = 0x80;

// The memory address a counter value reaches, by addressing mode.
std::uint16_t MemoryAddress(const CrtController& crtc, unsigned counter) {
    counter &= 0xFFFFu;
    if ((crtc.underlineLocation & UnderlineDoubleword) != 0) {
        // The counter's top two bits come round to the bottom: 4001h gives 10004h, which is cut to
        // 0004h, and bit 14 makes it 0005h.
        return static_cast<std::uint16_t>(counter << 2 | (counter >> 14 & 3u));
    }
    if ((crtc.modeControl & ModeControlByteMode) != 0) {
        return static_cast<std::uint16_t>(counter);
    }
    // The bit chosen here becomes address bit 0: with bit 13, counter 2000h reaches 4001h.
    const unsigned wrapBit = (crtc.modeControl & ModeControlAddressWrap) != 0 ? 15u : 13u;
    return static_cast<std::uint16_t>(counter << 1 | (counter >> wrapBit & 1u));
}

}  // namespace

void ExpandColours(const VgaAdapter& vga, ScanOutColours& colours) {
    for (unsigned i = 0; i < 256; ++i) {
        const DacEntry& entry = vga.dac.entries[i];
        colours.rgb[i][0] = ExpandDacValue(entry.red);
        colours.rgb[i][1] = ExpandDacValue(entry.green);
        colours.rgb[i][2] = ExpandDacValue(entry.blue);
    }
}

void ScanOut(const VgaAdapter& vga, Picture& picture) {
    ScanOutColours colours;
    ExpandColours(vga, colours);
    ScanOutLines(vga, colours, picture, 0, DisplayedLines);
}

void ScanOutLines(const VgaAdapter& vga, const ScanOutColours& colours, Picture& picture, int firstLine,
                  int endLine) {
    constexpr int LinesPerPictureRow = DisplayedLines / PictureHeight;
    // Both ends round up, so a row belongs to the band holding its first line: [0, 3) draws rows 0
    // and 1, [3, 400) starts at row 2. Adjoining bands neither skip nor repeat a row.
    const int firstRow = (firstLine + LinesPerPictureRow - 1) / LinesPerPictureRow;
    const int endRow = std::min(PictureHeight, (endLine + LinesPerPictureRow - 1) / LinesPerPictureRow);
    if (firstRow >= endRow) {
        return;
    }
    std::uint8_t* out = picture.rgb + static_cast<std::ptrdiff_t>(firstRow) * PictureWidth * 3;
    if (!GraphicsMode(vga.graphics)) {
        std::memset(out, 0, static_cast<std::size_t>(endRow - firstRow) * PictureWidth * 3);
        return;
    }
    const CrtController& crtc = vga.crtc;
    const unsigned linesPerRow = (crtc.maximumScanLine & MaximumScanLineMask) + 1u;
    // Double-scan shows each line the counters make twice.
    const unsigned doubleScan = (crtc.maximumScanLine & MaximumScanLineDoubleScan) != 0 ? 1u : 0u;
    const unsigned rowAdvance = 2u * crtc.offset;
    const unsigned start = StartAddress(crtc);
    for (int y = firstRow; y < endRow; ++y) {
        const unsigned line = static_cast<unsigned>(FirstScanLineOf(y)) >> doubleScan;
        const unsigned rowCounter = start + (line / linesPerRow) * rowAdvance;
        for (unsigned clock = 0; clock < PictureWidth / PixelsPerCharacterClock; ++clock) {
            // One fetch gives the four planes' bytes: pixels 4c to 4c + 3.
            std::uint32_t cell = vga.cells[MemoryAddress(crtc, rowCounter + clock)];
            // Plane 0 is the cell's low byte and the leftmost pixel.
            for (int plane = 0; plane < PixelsPerCharacterClock; ++plane, cell >>= 8) {
                const std::uint8_t* colour = colours.rgb[cell & 0xFFu];
                out[0] = colour[0];
                out[1] = colour[1];
                out[2] = colour[2];
                out += 3;
            }
        }
    }
}

// Unsigned overflow is intended: the hash is kept modulo 2^64.
std::uint64_t PictureHash(const Picture& picture) {
    std::uint64_t hash = 0xCBF29CE484222325ull;
    for (std::uint8_t byte : picture.rgb) {
        hash = (hash ^ byte) * 0x100000001B3ull;
    }
    return hash;
}
