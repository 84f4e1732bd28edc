// How a colour is spelt to the terminal: 24-bit, an entry of the xterm
// 256-colour table (only 16-255, the cube and the greys, which every such
// terminal shows alike), or one of the 16 basic colours.
#pragma once

#include <cstdint>
#include <string>

enum class ColourDepth : std::uint8_t { TrueColour, Table256, Table16 };

// A colour as the terminal is told it: packed 0xRRGGBB in 24-bit, else the
// table entry.
using ColourKey = std::uint32_t;

// The SGR parameters (without CSI and m) that select that colour.
void AppendColourParameters(std::string& out, ColourKey key, ColourDepth depth, bool background);
// Entry `entry` of the table as xterm starts with it, as 0xRRGGBB: the 16
// basic colours (which other terminals colour their own way), the 6 x 6 x 6
// cube and the 24 greys.
std::uint32_t XtermTableColour(int entry);
// Black, in every depth: the margins, whatever the terminal's own background.
ColourKey Black(ColourDepth depth);
