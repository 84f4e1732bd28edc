// The picture as character cells: each cell one symbol with a foreground
// and a background colour. In 24-bit colour, or with the terminal's table
// set to the picture's colours, chafa draws the cells (each colour of a
// palette the nearest entry to chafa's); in the standard tables the cells
// are dithered dot by dot in half blocks (dithered_cells.h), which keeps the
// picture's sepia far better than a cell's colours matched in the table.
//
// Chafa's matching is the costly part, so only the cells under a change
// are drawn again: chafa gets the picture already resampled to its own
// pixels, 8 x 8 a cell, so a rectangle of cells drawn alone comes from the
// same pixels as within the whole. A dither's error runs across the whole
// picture, so the dithered cells are drawn whole every time.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/pc/vga/scan_out.h"
#include "platform/terminal/area_scaler.h"
#include "platform/terminal/dithered_cells.h"
#include "platform/terminal/picture_area.h"
#include "platform/command_line.h"
#include "platform/terminal/terminal_colour.h"
#include "platform/terminal/terminal_palette.h"

struct SymbolCell {
    char32_t symbol = U' ';
    ColourKey foreground = 0;
    ColourKey background = 0;
    friend bool operator==(const SymbolCell&, const SymbolCell&) = default;
};

struct CellPicture {
    int columns = 0;
    int rows = 0;
    std::vector<SymbolCell> cells;  // row after row
    const SymbolCell& At(int column, int row) const {
        return cells[static_cast<std::size_t>(row * columns + column)];
    }
};

enum class SymbolSet : std::uint8_t {
    HalfBlocks,  // two square-ish pixels a cell
    // Halves and quadrants: more detail within a cell. (Not sextants: few
    // terminal fonts have them yet.)
    FineBlocks,
};

// Half blocks once a half cell is no bigger than a picture pixel (every
// pixel already has its own); the finer blocks while a cell still covers
// several.
SymbolSet SymbolsFor(int columns, int rows);

// The cells that show `area` of `picture` (in picture pixels), in a grid of
// `columns` x `rows`; as a PixelRect of cells.
PixelRect CellsUnder(const Picture& picture, PixelRect area, int columns, int rows);

// How cells are coloured beyond their depth: with a palette of the
// picture's own colours, else in the standard table with the dither chosen.
struct CellColouring {
    DitherChoice dither = DitherChoice::Automatic;
    TerminalPalette* palette = nullptr;  // set by the caller; outlives the canvas
};

class SymbolCanvas {
public:
    SymbolCanvas(int columns, int rows, ColourDepth depth, CellColouring colouring = {});
    ~SymbolCanvas();
    SymbolCanvas(const SymbolCanvas&) = delete;
    SymbolCanvas& operator=(const SymbolCanvas&) = delete;

    // Every cell.
    const CellPicture& Draw(const Picture& picture);
    // The cells in `cells` (a rectangle of cells); the rest stay as drawn.
    const CellPicture& Draw(const Picture& picture, PixelRect cells);
    const CellPicture& Cells() const { return cells_; }

private:
    struct Chafa;
    ColourDepth depth_;
    TerminalPalette* palette_;
    std::optional<DitheredCells> dithered_;
    // For the last picture's size: the mode changes it.
    std::optional<AreaScaler> scaler_;
    CellPicture cells_;
    std::vector<std::uint8_t> pixels_;
    Chafa* chafa_;
};
