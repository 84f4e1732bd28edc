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
LineFetch FetchFor(const VgaAdapter& vga, unsigned line);

// The display memory address an address-counter value reaches, by the CRTC's
// byte, word or doubleword addressing.
std::uint16_t MemoryAddress(const CrtController& crtc, unsigned counter);

// Bytes a composed pixel takes: 8-bit RGB.
inline constexpr int BytesPerPixel = 3;

// The DAC as scan-out sends it, 8-bit RGB: every entry for 256-colour lines,
// and the 16 colours the Attribute Controller's palette picks for text and
// 16-colour lines, each also as a run of 32 bytes for whole-cell stores.
struct LineColours {
    std::uint8_t rgb[256][BytesPerPixel];
    std::uint8_t attribute[16][BytesPerPixel];
    std::uint64_t attributeRun[16][4];
};
void ExpandColours(const VgaAdapter& vga, LineColours& colours);
