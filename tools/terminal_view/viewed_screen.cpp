/*
 * Draws a block of terminal cells as RGB pixels, every cell ViewCellWidth by ViewCellHeight. A
 * cell's text is looked up as a four-bit mask of filled quarters, its two colours are resolved to
 * packed RGB, and each pixel takes the front or back colour by the quarter it falls in.
 */
#include "viewed_screen.h"

#include <map>

#include "platform/terminal/terminal_colour.h"

namespace {

// Which quarters of the cell a symbol fills: bit 0 upper left, 1 upper
// right, 2 lower left, 3 lower right.
const std::map<std::string, unsigned>& Quarters() {
    static const std::map<std::string, unsigned> quarters = {
        {" ", 0},       {"\u2588", 15}, {"\u2580", 3},  {"\u2584", 12}, {"\u258C", 5},
        {"\u2590", 10}, {"\u2598", 1},  {"\u259D", 2},  {"\u2596", 4},  {"\u2597", 8},
        {"\u259A", 9},  {"\u259E", 6},  {"\u2599", 13}, {"\u259B", 7},  {"\u259C", 11},
        {"\u259F", 14},
    };
    return quarters;
}

// Returns 0xRRGGBB. For an indexed colour, r holds the table index rather than a red level; an
// entry the screen has recorded as set wins over the standard xterm table. A colour never set
// falls back to unset, which ViewOf makes white for the front and black for the back.
std::uint32_t Resolve(const ScreenColour& colour, const AnsiScreen& screen, std::uint32_t unset) {
    if (!colour.set) {
        return unset;
    }
    if (!colour.indexed) {
        return static_cast<std::uint32_t>(colour.r) << 16 | static_cast<std::uint32_t>(colour.g) << 8 | colour.b;
    }
    const auto set = screen.EntriesSet().find(colour.r);
    return set != screen.EntriesSet().end() ? set->second : XtermTableColour(colour.r);
}

}  // namespace

ViewedPixels ViewOf(const AnsiScreen& screen, PixelRect cells) {
    ViewedPixels view{cells.width * ViewCellWidth, cells.height * ViewCellHeight, {}, {}};
    view.rgb.resize(static_cast<std::size_t>(view.width) * static_cast<std::size_t>(view.height) * 3);
    for (int row = 0; row < cells.height; ++row) {
        for (int column = 0; column < cells.width; ++column) {
            const ScreenCell& cell = screen.At(cells.x + column, cells.y + row);
            const auto found = Quarters().find(cell.text);
            if (found == Quarters().end()) {
                // Added once per cell, repeats included, so the list's size is a count of cells.
                // The mask then becomes 0 and only the background shows.
                view.unknownSymbols.push_back(cell.text);
            }
            const unsigned quarters = found == Quarters().end() ? 0 : found->second;
            const std::uint32_t front = Resolve(cell.foreground, screen, 0xFFFFFF);
            const std::uint32_t back = Resolve(cell.background, screen, 0x000000);
            for (int y = 0; y < ViewCellHeight; ++y) {
                for (int x = 0; x < ViewCellWidth; ++x) {
                    // The quarter's number is its bit in the mask. A lower right pixel gives 2 + 1
                    // = 3; with the lower half block, 12 or binary 1100, bit 3 is set and the
                    // pixel takes the front colour.
                    const unsigned quarter = (y < ViewCellHeight / 2 ? 0U : 2U) + (x < ViewCellWidth / 2 ? 0U : 1U);
                    const std::uint32_t colour = (quarters >> quarter & 1U) != 0 ? front : back;
                    const auto offset = static_cast<std::size_t>(row * ViewCellHeight + y) *
                                            static_cast<std::size_t>(view.width) +
                                        static_cast<std::size_t>(column * ViewCellWidth + x);
                    std::uint8_t* pixel = &view.rgb[3 * offset];
                    pixel[0] = static_cast<std::uint8_t>(colour >> 16);
                    pixel[1] = static_cast<std::uint8_t>(colour >> 8);
                    pixel[2] = static_cast<std::uint8_t>(colour);
                }
            }
        }
    }
    return view;
}
