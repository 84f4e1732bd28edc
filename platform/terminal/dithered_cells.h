// The picture in half blocks for a terminal whose colour table cannot be
// set: each cell's upper and lower half is one dot of the picture, and each
// dot takes an entry of the standard table (16-255, or the 16 basic
// colours) by a dither done dot by dot, before the cell's two colours are
// known, so a cell never averages away its neighbours' share of the error.
// Diffusion carries each dot's error in linear light (as a viewer's eye
// mixes it) to the dots after it; ordered adds an 8 x 8 threshold pattern;
// none takes the nearest colour.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/command_line.h"
#include "platform/pc/vga/scan_out.h"
#include "platform/terminal/lab_colour.h"
#include "platform/terminal/terminal_colour.h"

struct CellPicture;

class DitheredCells {
public:
    // `depth`: Table256 or Table16.
    DitheredCells(ColourDepth depth, DitherChoice dither);

    // Every cell of `cells` (its size already set) for `picture`.
    void Draw(const Picture& picture, CellPicture& cells);

private:
    struct Linear {
        float r, g, b;
    };
    // The entry nearest `colour` as a viewer sees it, remembered for
    // colours alike to 1/64 of full light.
    int Nearest(Linear colour);

    DitherChoice dither_;
    int first_;                       // the first entry drawn with
    std::vector<Linear> entries_;     // their colours in linear light
    std::vector<LabColour> entryLab_;
    std::vector<std::int16_t> nearest_;  // -1: not yet known
    std::vector<std::uint8_t> dots_;
};
