// What the monitor shows: the 320 x 200 picture the CRT Controller fetches
// from the planes, through the DAC, as 8-bit RGB.
#pragma once

#include <cstdint>

#include "platform/pc/vga_adapter.h"

inline constexpr int PictureWidth = 320;
inline constexpr int PictureHeight = 200;
// The displayed scan lines the picture's rows are drawn on.
inline constexpr int DisplayedLines = 400;

struct Picture {
    std::uint8_t rgb[PictureWidth * PictureHeight * 3] = {};
};

// The DAC's 256 colours as scan-out sends them, 8-bit RGB: kept by a caller
// that composes a picture a few lines at a time while the DAC stays put.
struct ScanOutColours {
    std::uint8_t rgb[256][3];
};
void ExpandColours(const VgaAdapter& vga, ScanOutColours& colours);

// The first scan line picture row `row` is drawn on (DisplayedLines for the
// row after the last).
constexpr int FirstScanLineOf(int row) { return row * (DisplayedLines / PictureHeight); }

// Computed from the registers as the adapter computes it: start address and
// byte panning, the row advance of Offset * 2 address-counter steps, byte,
// word or doubleword addressing, scan lines per row and double-scan, the plane from the pixel
// column, the split screen below Line Compare, horizontal pixel panning, the
// PEL mask. Screen off shows black; the palette address source bit clear
// shows the overscan colour. 8-bit pixels go to the DAC without the palette
// registers. A text mode, or graphics without 8-bit pixels, shows black
// (neither is modelled here).
void ScanOut(const VgaAdapter& vga, Picture& picture);
// The same for the picture rows whose first scan line is in
// [firstLine, endLine): the rows the beam drew in that time.
void ScanOutLines(const VgaAdapter& vga, const ScanOutColours& colours, Picture& picture, int firstLine,
                  int endLine);

// FNV-1a over the RGB bytes: equal pictures, equal hashes.
std::uint64_t PictureHash(const Picture& picture);
