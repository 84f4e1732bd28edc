// A small model of a terminal screen for tests: applies the bytes the
// terminal front end writes (cursor positions, Cursor Forward, SGR colours in
// 24 bits, the 256 table and the 16 basic colours,
// erase display, characters, colour table entries set by OSC 4 and given
// back by OSC 104), or the lines tmux capture-pane -e prints, and keeps each
// cell's character and colours. Other OSC, DCS and APC strings (queries,
// kitty graphics) are passed over.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ScreenColour {
    bool set = false;  // false: the terminal's default colour
    bool indexed = false;
    std::uint8_t r = 0, g = 0, b = 0;  // or the table entry in r
    friend bool operator==(const ScreenColour&, const ScreenColour&) = default;
};

struct ScreenCell {
    std::string text = " ";  // one UTF-8 character
    ScreenColour foreground;
    ScreenColour background;
};

class AnsiScreen {
public:
    AnsiScreen(int columns, int rows);
    void Apply(std::string_view bytes);
    // capture-pane -e output: one line per row, each from the first column.
    void ApplyCapture(std::string_view capture);
    const ScreenCell& At(int column, int row) const;
    int Columns() const { return columns_; }
    int Rows() const { return rows_; }
    // The table entries set and not given back, as 0xRRGGBB.
    const std::map<int, std::uint32_t>& EntriesSet() const { return entries_; }
    // Everything that is not understood; tests expect none.
    const std::vector<std::string>& Unknown() const { return unknown_; }

private:
    void Sgr(std::string_view parameters);
    void Put(std::string character);
    void Osc(std::string_view body);

    int columns_, rows_;
    std::vector<ScreenCell> cells_;
    int column_ = 0, row_ = 0;
    ScreenColour foreground_, background_;
    std::map<int, std::uint32_t> entries_;
    std::vector<std::string> unknown_;
};
