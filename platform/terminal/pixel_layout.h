// Where the picture goes in the graphics modes: its own pixels, each a
// whole number of the terminal's pixels across and down, nearest the shape
// `--aspect` gives it (5:6 on the monitor) and as large as fits, from the
// top left corner of a cell, roughly centred. The last row stays clear, so
// a sixel image never reaches it and scrolls the screen.
#pragma once

#include "platform/command_line.h"
#include "platform/kit/picture_fit.h"
#include "platform/pc/vga/scan_out.h"
#include "platform/terminal/cell_layout.h"

struct CellPixels {
    int width = 0;  // one cell's size in pixels; zero when the terminal does not say
    int height = 0;
    friend bool operator==(const CellPixels&, const CellPixels&) = default;
};

struct PixelLayout {
    PixelScale scale{0, 0};  // 0 x 0: the terminal's pixels are unknown, or too few
    int left = 0;            // the cell the picture's top left corner is in
    int top = 0;
    CellPixels cell;
    bool Fits() const { return scale.across > 0 && scale.down > 0; }
    friend bool operator==(const PixelLayout&, const PixelLayout&) = default;
};

// For a `picture`-sized picture: the graphics mode's 320 x 200 unless text
// mode's 720 x 400 is shown.
PixelLayout FitPixels(TerminalSize terminal, CellPixels cell, AspectChoice aspect,
                      Size picture = {PictureWidth, PictureHeight});
