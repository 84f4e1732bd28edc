// Graphics scan lines: 256-colour pixels straight to the DAC, and 16-colour
// planar pixels through the Attribute Controller's palette. `out` holds the
// line's pixels: Horizontal Display End + 1 character clocks of 4 pixels
// (256 colours) or 8 (16 colours).
#pragma once

#include <cstdint>

#include "platform/pc/vga/scan_line.h"

// One character clock fetches a byte from each plane at once: four 8-bit
// pixels, one a plane, with the plane from the pixel column; pixel panning
// moves in steps of half a pixel, so 0, 2, 4 and 6 shift 0 to 3 pixels.
void ComposeEightBitLine(const VgaAdapter& vga, const LineColours& colours, const LineFetch& fetch, unsigned pixels,
                         std::uint8_t* out);
// Eight 4-bit pixels a character clock, bit 7 of each plane's byte first,
// plane n giving bit n of the colour; panning shifts 0 to 7 pixels.
void ComposePlanarLine(const VgaAdapter& vga, const LineColours& colours, const LineFetch& fetch, unsigned pixels,
                       std::uint8_t* out);
