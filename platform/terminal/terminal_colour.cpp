#include "platform/terminal/terminal_colour.h"

namespace {

constexpr int CubeLevels[6] = {0, 95, 135, 175, 215, 255};
constexpr int FirstCubeEntry = 16;
constexpr int FirstGreyEntry = 232;

}  // namespace

Rgb TableEntryColour(std::uint8_t entry) {
    if (entry >= FirstGreyEntry) {
        const auto level = static_cast<std::uint8_t>(8 + 10 * (entry - FirstGreyEntry));
        return {level, level, level};
    }
    const int cube = entry - FirstCubeEntry;
    return {static_cast<std::uint8_t>(CubeLevels[cube / 36]), static_cast<std::uint8_t>(CubeLevels[cube / 6 % 6]),
            static_cast<std::uint8_t>(CubeLevels[cube % 6])};
}

ColourKey Black(ColourDepth depth) { return depth == ColourDepth::Table256 ? FirstCubeEntry : 0; }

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
