// What a viewer sees of a terminal screen: each cell drawn as its symbol in
// its two colours, 8 x 16 pixels a cell. The symbols are the block elements
// the terminal front end draws with (space, full block, halves, quadrants);
// colours are 24-bit, or entries of xterm's table as the screen's OSC 4 left
// them. The default colours are black behind and white in front.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ansi_screen.h"
#include "platform/terminal/picture_area.h"

inline constexpr int ViewCellWidth = 8;
inline constexpr int ViewCellHeight = 16;

struct ViewedPixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;  // rows of width pixels, three bytes each
    std::vector<std::string> unknownSymbols;
};

// `cells` (a rectangle of cells) of `screen`.
ViewedPixels ViewOf(const AnsiScreen& screen, PixelRect cells);
