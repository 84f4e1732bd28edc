// The picture scaled down to character cells: every cell holds the colour
// of its upper and its lower half, each the area-weighted mean of the
// picture pixels under it, so thin lines fade instead of vanishing.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/pc/scan_out.h"

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

struct HalfBlockCell {
    Rgb upper;
    Rgb lower;
    friend bool operator==(const HalfBlockCell&, const HalfBlockCell&) = default;
};

struct CellPicture {
    int columns = 0;
    int rows = 0;
    std::vector<HalfBlockCell> cells;  // row after row
    const HalfBlockCell& At(int column, int row) const {
        return cells[static_cast<std::size_t>(row * columns + column)];
    }
};

CellPicture RenderHalfBlocks(const Picture& picture, int columns, int rows);
