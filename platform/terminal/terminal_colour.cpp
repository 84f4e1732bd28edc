/*
 * Spells colour keys as SGR parameters and gives the RGB value behind a table entry. What a key
 * means depends on the depth, so a key must be passed with the depth it was made for.
 */
#include "platform/terminal/terminal_colour.h"

namespace {

constexpr int FirstCubeEntry = 16;

}  // namespace

// Entry 16 is the cube's 0, 0, 0 corner. The 0 is packed black in 24-bit and the first entry in 16
// colours.
ColourKey Black(ColourDepth depth) { return depth == ColourDepth::Table256 ? FirstCubeEntry : 0; }

// Appends no separator before or after, so a caller that joins several parameters adds the ';'
// itself.
void AppendColourParameters(std::string& out, ColourKey key, ColourDepth depth, bool background) {
    switch (depth) {
        case ColourDepth::Table16:
            // 30-37 and 40-47 for the first eight, 90-97 and 100-107 for the bright.
            out += std::to_string((key < 8 ? (background ? 40 : 30) : (background ? 100 : 90)) + static_cast<int>(key % 8));
            return;
        case ColourDepth::Table256:
            out += background ? "48;5;" : "38;5;";
            out += std::to_string(key);
            return;
        case ColourDepth::TrueColour:
            out += background ? "48;2;" : "38;2;";
            out += std::to_string(key >> 16);
            out += ';';
            out += std::to_string(key >> 8 & 0xFF);
            out += ';';
            out += std::to_string(key & 0xFF);
            return;
    }
}

std::uint32_t XtermTableColour(int entry) {
    static const std::uint32_t Basic[16] = {0x000000, 0xCD0000, 0x00CD00, 0xCDCD00, 0x0000EE, 0xCD00CD,
                                            0x00CDCD, 0xE5E5E5, 0x7F7F7F, 0xFF0000, 0x00FF00, 0xFFFF00,
                                            0x5C5CFF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    if (entry < 16) {
        return Basic[entry];
    }
    if (entry < 232) {
        static const std::uint32_t Levels[6] = {0, 95, 135, 175, 215, 255};
        // Entry 110 gives 94: red 94 / 36 = 2, green 15 % 6 = 3, blue 94 % 6 = 4, so 135, 175,
        // 215.
        const int cube = entry - 16;
        return Levels[cube / 36] << 16 | Levels[cube / 6 % 6] << 8 | Levels[cube % 6];
    }
    // Runs from 8 at entry 232 to 238 at 255.
    const auto grey = static_cast<std::uint32_t>(8 + 10 * (entry - 232));
    return grey << 16 | grey << 8 | grey;
}
