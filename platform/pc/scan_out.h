// What the monitor shows: the 320 x 200 picture the CRT Controller fetches
// from the planes, through the DAC, as 8-bit RGB.
#pragma once

#include <cstdint>

#include "platform/pc/vga_adapter.h"

inline constexpr int PictureWidth = 320;
inline constexpr int PictureHeight = 200;

struct Picture {
    std::uint8_t rgb[PictureWidth * PictureHeight * 3] = {};
};

// Computed from the registers as the adapter computes it: start address and
// byte panning, the row advance of Offset * 2 address-counter steps, byte,
// word or doubleword addressing, scan lines per row, the plane from the pixel
// column, the split screen below Line Compare, horizontal pixel panning, the
// PEL mask. Screen off shows black; the palette address source bit clear
// shows the overscan colour. 8-bit pixels go to the DAC without the palette
// registers. A text mode, or graphics without 8-bit pixels, shows black
// (neither is modelled here).
void ScanOut(const VgaAdapter& vga, Picture& picture);

// FNV-1a over the RGB bytes: equal pictures, equal hashes.
std::uint64_t PictureHash(const Picture& picture);
