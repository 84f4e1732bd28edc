#include "platform/terminal/terminal_colour.h"

#include <string_view>

namespace {

constexpr int CubeLevels[6] = {0, 95, 135, 175, 215, 255};
constexpr int FirstCubeEntry = 16;
constexpr int FirstGreyEntry = 232;

int NearestCubeIndex(int value) {
    int best = 0;
    for (int i = 1; i < 6; ++i) {
        const int d = value - CubeLevels[i];
        const int bestD = value - CubeLevels[best];
        if (d * d < bestD * bestD) {
            best = i;
        }
    }
    return best;
}

int Distance(Rgb a, Rgb b) {
    const int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
    return dr * dr + dg * dg + db * db;
}

}  // namespace

ColourDepth ColourDepthFromEnvironment(const char* colorterm) {
    const std::string_view value = colorterm == nullptr ? "" : colorterm;
    return value == "truecolor" || value == "24bit" ? ColourDepth::TrueColour : ColourDepth::Table256;
}

Rgb TableEntryColour(std::uint8_t entry) {
    if (entry >= FirstGreyEntry) {
        const auto level = static_cast<std::uint8_t>(8 + 10 * (entry - FirstGreyEntry));
        return {level, level, level};
    }
    const int cube = entry - FirstCubeEntry;
    return {static_cast<std::uint8_t>(CubeLevels[cube / 36]), static_cast<std::uint8_t>(CubeLevels[cube / 6 % 6]),
            static_cast<std::uint8_t>(CubeLevels[cube % 6])};
}

std::uint8_t NearestTableEntry(Rgb colour) {
    const auto cube = static_cast<std::uint8_t>(FirstCubeEntry + 36 * NearestCubeIndex(colour.r) +
                                                6 * NearestCubeIndex(colour.g) + NearestCubeIndex(colour.b));
    const int mean = (colour.r + colour.g + colour.b) / 3;
    const int greyStep = mean < 8 ? 0 : mean > 238 ? 23 : (mean - 3) / 10;
    const auto grey = static_cast<std::uint8_t>(FirstGreyEntry + greyStep);
    return Distance(colour, TableEntryColour(grey)) < Distance(colour, TableEntryColour(cube)) ? grey : cube;
}

std::uint32_t ColourKey(Rgb colour, ColourDepth depth) {
    if (depth == ColourDepth::Table256) {
        return NearestTableEntry(colour);
    }
    return static_cast<std::uint32_t>(colour.r) << 16 | static_cast<std::uint32_t>(colour.g) << 8 | colour.b;
}

void AppendColourParameters(std::string& out, std::uint32_t key, ColourDepth depth, bool background) {
    out += background ? "48" : "38";
    if (depth == ColourDepth::Table256) {
        out += ";5;";
        out += std::to_string(key);
        return;
    }
    out += ";2;";
    out += std::to_string(key >> 16);
    out += ';';
    out += std::to_string(key >> 8 & 0xFF);
    out += ';';
    out += std::to_string(key & 0xFF);
}
