// What the monitor shows: the picture the CRT Controller fetches from the
// planes, through the DAC, as 8-bit RGB. Its size follows the mode: 320 x 200
// in the 256-colour mode, 720 x 400 in text mode 03h; a monitor shows either
// over the same 4:3 screen.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/pc/vga/vga_adapter.h"

// The 256-colour mode's picture: each row is every other scan line.
inline constexpr int PictureWidth = 320;
inline constexpr int PictureHeight = 200;
// The displayed scan lines the picture's rows are drawn on.
inline constexpr int DisplayedLines = 400;

// Rows of `width` pixels, three bytes each.
struct Picture {
    int width = PictureWidth;
    int height = PictureHeight;
    std::vector<std::uint8_t> rgb = std::vector<std::uint8_t>(std::size_t{PictureWidth} * PictureHeight * 3);
};

// Makes `picture` `width` x `height`, its pixels left to be drawn.
void SetPictureSize(Picture& picture, int width, int height);

// The DAC's 256 colours as scan-out sends them, 8-bit RGB: kept by a caller
// that composes a picture a few lines at a time while the DAC stays put.
struct ScanOutColours {
    std::uint8_t rgb[256][3];
};
void ExpandColours(const VgaAdapter& vga, ScanOutColours& colours);

// The first scan line row `row` of a picture `height` rows high is drawn on
// (DisplayedLines for the row after the last): the 256-colour mode's rows
// are two lines each, text's one.
constexpr int FirstScanLineOf(int row, int height = PictureHeight) { return row * (DisplayedLines / height); }

// Computed from the registers as the adapter computes it: start address and
// byte panning, the row advance of Offset * 2 address-counter steps, byte,
// word or doubleword addressing, scan lines per row and double-scan, the plane from the pixel
// column, the split screen below Line Compare, horizontal pixel panning, the
// PEL mask. 8-bit pixels go to the DAC without the palette registers;
// graphics without 8-bit pixels shows black (not modelled). Text mode goes to
// ScanOutText (text_scan_out.h), whose blinking follows `refresh`, the count
// of refreshes so far.
void ScanOut(const VgaAdapter& vga, std::int64_t refresh, Picture& picture);

// In every mode: screen off shows black, and the palette address source bit
// clear shows the overscan colour. Returns whether it drew one of them over
// the whole picture, which the planes then do not reach.
bool ShowsNoPlanes(const VgaAdapter& vga, Picture& picture);

// The display memory address an address-counter value reaches, by the CRTC's
// byte, word or doubleword addressing.
std::uint16_t MemoryAddress(const CrtController& crtc, unsigned counter);
// Where a frame's scan begins: the start address and byte panning, which the
// CRTC takes once before each frame, so a change shows from the next.
unsigned FrameStartOffset(const CrtController& crtc);
// The 256-colour mode's picture rows whose first scan line is in
// [firstLine, endLine): the rows the beam drew in that time, in a frame that
// began at `frameStart` (FrameStartOffset). `picture` is 320 x 200.
void ScanOutLines(const VgaAdapter& vga, const ScanOutColours& colours, Picture& picture, int firstLine,
                  int endLine, unsigned frameStart);

// FNV-1a over the RGB bytes: equal pictures, equal hashes.
std::uint64_t PictureHash(const Picture& picture);
