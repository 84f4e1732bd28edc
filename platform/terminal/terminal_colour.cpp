/*
 * Spells colour keys as SGR numbers and names the key that is black in each depth. A key means
 * nothing without its depth: the same number can be a table entry or packed RGB.
 */
#include "platform/terminal/terminal_colour.h"

namespace {

constexpr int FirstCubeEntry = 16;

}  // namespace

ColourKey Black(ColourDepth depth) { return depth == ColourDepth::Table256 ? FirstCubeEntry : 0; }

void AppendColourParameters(std::string& out, ColourKey key, ColourDepth depth, bool background) {
    // Key 9 as a 16-colour background gives 100 + 1, so 101; in 24-bit, 0x804000 gives 128;64;0
    // after the prefix.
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
