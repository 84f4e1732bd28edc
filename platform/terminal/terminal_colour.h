// How a colour is spelt to the terminal: 24-bit where it says it takes it,
// else the nearest entry of the xterm 256-colour table (the 6 x 6 x 6 cube
// and the 24 greys; entries 0-15 vary between terminals and are not used).
#pragma once

#include <cstdint>
#include <string>

#include "platform/terminal/half_block_cells.h"

enum class ColourDepth : std::uint8_t { TrueColour, Table256 };

// From the COLORTERM variable, as terminals announce 24-bit colour.
ColourDepth ColourDepthFromEnvironment(const char* colorterm);

// One key per colour as the terminal will show it: equal keys, equal cells.
std::uint32_t ColourKey(Rgb colour, ColourDepth depth);
// The SGR parameters (without CSI and m) that select that colour.
void AppendColourParameters(std::string& out, std::uint32_t key, ColourDepth depth, bool background);

std::uint8_t NearestTableEntry(Rgb colour);
// What a 256-table entry looks like in xterm's default table (entries 16-255).
Rgb TableEntryColour(std::uint8_t entry);
