// Where the picture goes in the graphics modes: its own pixels, square,
// scaled by the largest whole number that fits, from the top left corner
// of a cell, roughly centred. The last row stays clear, so a sixel image
// never reaches it and scrolls the screen.
#pragma once

#include "platform/pc/scan_out.h"
#include "platform/terminal/cell_layout.h"

struct CellPixels {
    int width = 0;  // one cell's size in pixels; zero when the terminal does not say
    int height = 0;
    friend bool operator==(const CellPixels&, const CellPixels&) = default;
};

struct PixelLayout {
    int scale = 0;  // zero: the terminal's pixels are unknown, or too few
    int left = 0;   // the cell the picture's top left corner is in
    int top = 0;
    CellPixels cell;
    bool Fits() const { return scale > 0; }
    friend bool operator==(const PixelLayout&, const PixelLayout&) = default;
};

// For a `pictureWidth` x `pictureHeight` picture: the graphics mode's
// 320 x 200 unless text mode's 720 x 400 is shown.
PixelLayout FitPixels(TerminalSize terminal, CellPixels cell, int pictureWidth = PictureWidth,
                      int pictureHeight = PictureHeight);
