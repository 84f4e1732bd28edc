// What the terminal shows, cell by cell, and the bytes that bring it to a
// new picture: only cells whose symbol or colours changed are written, with
// cursor moves and colour changes only where needed. Everything around the
// picture is black. The terminal is assumed to run with autowrap off, so
// writing the last column never scrolls.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/terminal/cell_layout.h"
#include "platform/terminal/symbol_canvas.h"
#include "platform/terminal/terminal_colour.h"

class CellScreen {
public:
    explicit CellScreen(ColourDepth depth) : depth_(depth) {}

    // The bytes that draw `picture` at `layout`. The first picture, and any
    // after Forget(), clears the screen and draws every cell.
    std::string Update(const CellPicture& picture, const CellLayout& layout);
    // One line saying how big the terminal must be, on a cleared screen.
    std::string TooSmall(TerminalSize terminal);
    // The screen's content is unknown (resized, or drawn over).
    void Forget();

private:
    void MoveTo(std::string& out, int column, int row);
    void SetColours(std::string& out, const SymbolCell& cell);
    std::string ClearScreen() const;

    ColourDepth depth_;
    CellLayout layout_;
    std::vector<SymbolCell> shown_;  // empty: nothing known
    // Where the cursor is and what colours are selected; -1 or unset when
    // unknown.
    int cursorColumn_ = -1;
    int cursorRow_ = -1;
    bool coloursKnown_ = false;
    ColourKey foreground_ = 0;
    ColourKey background_ = 0;
};
