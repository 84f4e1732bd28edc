// Where the picture goes in the graphics modes, in the terminal's pixels:
// by default the largest rectangle of the monitor's 4:3 (as the window's
// default fit), each picture pixel's rows and columns whole screen pixels of
// two neighbouring sizes, so it stays sharp; with square pixels
// (`--aspect square`) or `--integer-scale`, each picture pixel the same whole
// number of screen pixels across and down, nearest the aspect's shape. Never
// smaller than the picture itself, and no larger than the largest window
// shows it. From the top left corner of a cell, roughly centred; the last
// row stays clear, so a sixel image never reaches it and scrolls the screen.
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
    int width = 0;  // the picture on screen, in the terminal's pixels; 0 x 0: its
    int height = 0;  // pixels are unknown, or too few
    int left = 0;  // the cell the picture's top left corner is in
    int top = 0;
    CellPixels cell;
    bool Fits() const { return width > 0 && height > 0; }
    friend bool operator==(const PixelLayout&, const PixelLayout&) = default;
};

// For a `picture`-sized picture: the graphics mode's 320 x 200 unless text
// mode's 720 x 400 is shown. `wholePixels`: --integer-scale.
PixelLayout FitPixels(TerminalSize terminal, CellPixels cell, AspectChoice aspect,
                      Size picture = {PictureWidth, PictureHeight}, bool wholePixels = false);
