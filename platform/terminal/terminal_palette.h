// The terminal's own colour table set to the picture's colours, as the
// program sets the DAC's: where a terminal lets its entries be set (OSC 4),
// 256-colour cells show the picture's own tones instead of the nearest of
// the standard cube, and 16-colour cells the 16 tones that serve it best.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/pc/vga/scan_out.h"
#include "platform/terminal/lab_colour.h"
#include "platform/terminal/terminal_colour.h"

class TerminalPalette {
public:
    // Entries `first` to `first + count - 1` of the terminal's table. The
    // first is always black, the margins' colour.
    TerminalPalette(int first, int count);

    // Takes the colours for `picture`: all of them if there are no more
    // than the entries, else as many tones as there are entries, each the
    // mean of the colours nearest it. True when they differ from the last.
    bool Choose(const Picture& picture);
    // OSC 4: sets the entries to the colours.
    std::string Load() const;
    // The entry whose colour is nearest `rgb` (0xRRGGBB) as a viewer sees it.
    ColourKey Nearest(std::uint32_t rgb);
    const std::vector<std::uint32_t>& Colours() const { return colours_; }

private:
    int first_;
    int count_;
    std::vector<std::uint32_t> colours_;
    std::vector<LabColour> lab_;
    std::unordered_map<std::uint32_t, ColourKey> nearest_;
};

// What gives the terminal its own table back (OSC 104).
inline constexpr char PaletteReset[] = "\x1B]104\x1B\\";
