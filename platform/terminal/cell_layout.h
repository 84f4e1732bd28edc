// Where the picture goes in a terminal of a given size. Each character cell
// shows two picture rows (an upper half block over its background), and a
// cell is about twice as tall as it is wide, so a half cell is close to
// square.
#pragma once

#include "platform/command_line.h"

struct TerminalSize {
    int columns = 0;
    int rows = 0;
    friend bool operator==(const TerminalSize&, const TerminalSize&) = default;
};

// Smaller than this, the picture is too coarse to be worth drawing.
inline constexpr TerminalSize SmallestUsefulTerminal{40, 12};

struct CellLayout {
    int left = 0;  // first cell column and row of the picture, from 0
    int top = 0;
    int columns = 0;  // picture size in cells; zero when the terminal is too small
    int rows = 0;
    bool Fits() const { return columns > 0 && rows > 0; }
    friend bool operator==(const CellLayout&, const CellLayout&) = default;
};

// The largest picture that keeps its shape (4:3 as a VGA monitor shows the
// 320 x 200 mode, or 16:10 with square pixels), centred.
CellLayout FitPicture(TerminalSize terminal, AspectChoice aspect);
