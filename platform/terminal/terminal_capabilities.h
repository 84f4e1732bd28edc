// What the terminal can show: a graphics protocol, and how many colours.
// First from the environment (chafa's terminal database, COLORTERM, TERM),
// then from what the terminal answers to a few queries.
#pragma once

#include <string>
#include <string_view>

#include "platform/command_line.h"
#include "platform/terminal/terminal_colour.h"

struct TerminalCapabilities {
    bool kittyGraphics = false;
    bool sixels = false;
    ColourDepth depth = ColourDepth::Table16;
    // tmux keeps graphics to itself unless passed through, and answers the
    // queries for itself, so its pane gets symbols.
    bool insideTmux = false;
    // It answered a query for a colour of its table (OSC 4), so it takes
    // new colours for the table too.
    bool palette = false;
};

// `environment`: NAME=value strings ending in a null, as environ.
TerminalCapabilities CapabilitiesFromEnvironment(char** environment);

// The kitty graphics query, XTGETTCAP for RGB, Tc and colors, the colour of
// the 256 table's last entry (answered only where there is one: xterm says
// TERM=xterm and answers no XTGETTCAP, yet has the table), then primary
// device attributes: every terminal answers that one, so its answer ends
// the wait.
inline constexpr std::string_view CapabilityQueries =
    "\x1B_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1B\\"
    "\x1BP+q524742\x1B\\"
    "\x1BP+q5463\x1B\\"
    "\x1BP+q636F6C6F7273\x1B\\"
    "\x1B]4;255;?\x1B\\"
    "\x1B[c";

// Adds what the terminal's answers so far say to `capabilities`; true once
// the device attributes (the last answer) have come.
bool ReadAnswers(std::string_view answers, TerminalCapabilities& capabilities);

enum class PixelMode { KittyGraphics, Sixels, Symbols };

// The option if given and the terminal can show it, else the best mode the
// terminal has.
PixelMode ChoosePixelMode(PixelChoice choice, const TerminalCapabilities& capabilities);
// One line saying that the mode asked for cannot be shown here and what is
// drawn instead; empty when it can, or none was asked for.
std::string PixelModeRefusal(PixelChoice choice, const TerminalCapabilities& capabilities);

// The cells' colours: the depth (the option's, else the terminal's), and
// whether the terminal's table is set to the picture's colours, which it is
// wherever the terminal takes it and 24-bit colour is not used.
struct CellColours {
    ColourDepth depth;
    bool palette;
};
CellColours ChooseCellColours(ColourChoice choice, const TerminalCapabilities& capabilities);
