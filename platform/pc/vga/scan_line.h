// One displayed scan line as the CRT Controller fetches it, and the colours
// the line kinds (text_line.h, graphics_line.h) draw it in.
#pragma once

#include <cstdint>

#include "platform/pc/vga/vga_adapter.h"

// Where a scan line's fetch starts and which line of its character row it
// is: from the start address (or 0 below Line Compare), Preset Row Scan,
// Maximum Scan Line, double scan and the Offset.
struct LineFetch {
    unsigned counter;  // the address counter at the line's first character clock
    unsigned rowScan;  // the line within its character row
    bool split;        // below Line Compare
    bool panned;       // pixel panning applies: not below the split under panning compatibility

    friend bool operator==(const LineFetch&, const LineFetch&) = default;
};
// Where a frame's scan begins: the start address and byte panning, which the
// CRTC takes once before each frame, so a change shows from the next.
unsigned FrameStartOffset(const CrtController& crtc);
// `frameStart`: FrameStartOffset as the CRTC took it before the frame.
LineFetch FetchFor(const VgaAdapter& vga, unsigned line, unsigned frameStart);

// The display memory address an address-counter value reaches, by the CRTC's
// byte, word or doubleword addressing. Inline: every character clock of a
// line takes one.
inline std::uint16_t MemoryAddress(const CrtController& crtc, unsigned counter) {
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

// Bytes a composed pixel takes: 8-bit RGB.
inline constexpr int BytesPerPixel = 3;

// The DAC as scan-out sends it, 8-bit RGB: every entry for 256-colour lines,
// and the 16 colours the Attribute Controller's palette picks for text and
// 16-colour lines, each also as a run of 32 bytes for whole-cell stores.
struct LineColours {
    std::uint8_t rgb[256][BytesPerPixel];
    // The same with a fourth byte, stored four at a time a pixel apart.
    std::uint32_t rgbPadded[256];
    std::uint8_t attribute[16][BytesPerPixel];
    std::uint64_t attributeRun[16][4];
};
void ExpandColours(const VgaAdapter& vga, LineColours& colours);
