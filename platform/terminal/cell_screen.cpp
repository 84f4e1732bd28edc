/*
 * Turns a picture of character cells into the escape sequences that bring the terminal up to date.
 * Update compares each cell with a copy of what was last sent and emits the ones that differ,
 * while MoveTo and SetColours leave out what the tracked cursor and colours already provide. The
 * tracking holds only if the returned strings reach the terminal in order and nothing else draws
 * there; Forget drops it when that no longer applies.
 */
#include "platform/terminal/cell_screen.h"

#include <algorithm>

#include "platform/terminal/utf8.h"

// Erasing fills with the selected background, so black goes first; the
// text of the too-small message is white on it.
std::string CellScreen::ClearScreen() const {
    // The leading 0 resets the other text attributes. This sequence changes the terminal's colours
    // without updating the tracked ones, so Update and TooSmall call Forget first.
    std::string out = "\x1B[0;";
    AppendColourParameters(out, Black(depth_), depth_, true);
    out += ';';
    AppendColourParameters(out, depth_ == ColourDepth::TrueColour ? 0xFFFFFF : depth_ == ColourDepth::Table256 ? 231 : 15,
                           depth_, false);
    out += "m\x1B[2J";
    return out;
}

// No cell is at -1, so the next MoveTo sends a full position.
void CellScreen::Forget() {
    shown_.clear();
    cursorColumn_ = cursorRow_ = -1;
    coloursKnown_ = false;
}

// From column 5 to column 9 of one row this sends ESC[4C; to column 0 of row 3 it sends ESC[4;1H,
// because terminal positions count from 1.
void CellScreen::MoveTo(std::string& out, int column, int row) {
    if (row == cursorRow_ && column == cursorColumn_) {
        return;
    }
    if (row == cursorRow_ && column > cursorColumn_ && cursorColumn_ >= 0) {
        // Cursor Forward is shorter than a full position on the same row.
        out += "\x1B[";
        out += std::to_string(column - cursorColumn_);
        out += 'C';
    } else {
        out += "\x1B[";
        out += std::to_string(row + 1);
        out += ';';
        out += std::to_string(column + 1);
        out += 'H';
    }
    cursorColumn_ = column;
    cursorRow_ = row;
}

void CellScreen::SetColours(std::string& out, const SymbolCell& cell) {
    // After Forget both colours are sent, even if they equal the stale values still stored.
    const bool foreground = !coloursKnown_ || cell.foreground != foreground_;
    const bool background = !coloursKnown_ || cell.background != background_;
    if (!foreground && !background) {
        return;
    }
    out += "\x1B[";
    if (foreground) {
        AppendColourParameters(out, cell.foreground, depth_, false);
    }
    if (foreground && background) {
        out += ';';
    }
    if (background) {
        AppendColourParameters(out, cell.background, depth_, true);
    }
    out += 'm';
    foreground_ = cell.foreground;
    background_ = cell.background;
    coloursKnown_ = true;
}

std::string CellScreen::Update(const CellPicture& picture, const CellLayout& layout) {
    std::string out;
    const std::size_t count = static_cast<std::size_t>(layout.columns * layout.rows);
    // A picture that only moved starts over too, or its old cells would stay on the screen.
    if (!(layout == layout_) || shown_.size() != count) {
        Forget();
        layout_ = layout;
        out += ClearScreen();
    }
    // Taken before the resize, which fills shown_ with default cells that a real cell could equal
    // and so be skipped.
    const bool everything = shown_.empty();
    shown_.resize(count);
    for (int row = 0; row < layout.rows; ++row) {
        for (int column = 0; column < layout.columns; ++column) {
            const SymbolCell& cell = picture.At(column, row);
            SymbolCell& shown = shown_[static_cast<std::size_t>(row * layout.columns + column)];
            if (!everything && shown == cell) {
                continue;
            }
            MoveTo(out, layout.left + column, layout.top + row);
            SetColours(out, cell);
            AppendUtf8(out, cell.symbol);
            shown = cell;
            // With autowrap off the cursor stays put on the terminal's last
            // column, which the picture's last may be: position afresh.
            if (column + 1 < layout.columns) {
                // Follows the terminal's own step past the symbol, so a run of changed neighbours
                // needs no positioning between them.
                ++cursorColumn_;
            } else {
                cursorColumn_ = cursorRow_ = -1;
            }
        }
    }
    return out;
}

std::string CellScreen::TooSmall(TerminalSize terminal) {
    Forget();
    layout_ = {};
    const std::string message = "Portrait needs a terminal of at least " +
                                std::to_string(SmallestUsefulTerminal.columns) + " x " +
                                std::to_string(SmallestUsefulTerminal.rows) + " characters (this one is " +
                                std::to_string(terminal.columns) + " x " + std::to_string(terminal.rows) + ").";
    // Autowrap is off: break the line between words where it would not fit.
    std::string out = ClearScreen();
    int row = 0;
    std::size_t start = 0;
    const auto width = static_cast<std::size_t>(std::max(terminal.columns, 1));
    while (start < message.size() && row < std::max(terminal.rows, 1)) {
        std::size_t end = std::min(message.size(), start + width);
        if (end < message.size()) {
            // The search includes `end` itself, so a line whose last word fits exactly stays
            // whole. A word wider than the terminal has no space after `start` and is cut at the
            // width, which keeps the loop advancing.
            const std::size_t space = message.rfind(' ', end);
            if (space != std::string::npos && space > start) {
                end = space;
            }
        }
        out += "\x1B[" + std::to_string(++row) + ";1H";
        out.append(message, start, end - start);
        start = end;
        while (start < message.size() && message[start] == ' ') {
            ++start;
        }
    }
    return out;
}
