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
// Black, in every depth: the margins, whatever the terminal's own background.
ColourKey Black(ColourDepth depth);
