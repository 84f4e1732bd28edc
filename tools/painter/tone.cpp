/*
 * Clamps a luminance, turns it into a fractional palette level and rounds that up or down by a
 * threshold chosen from the pixel's position.
 */
#include "tools/painter/tone.h"

#include <algorithm>
#include <cmath>

namespace painter {

namespace {

// 4 x 4 Bayer matrix: thresholds spread evenly over one level.
constexpr int Bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

}  // namespace

std::uint8_t SceneEntry(float luminance, int sheetX, int sheetY) {
    constexpr float span = DarkestSceneEntry - LightestSceneEntry;
    const float level = DarkestSceneEntry - std::clamp(luminance, 0.0f, 1.0f) * span;
    const float threshold = (static_cast<float>(Bayer[sheetY & 3][sheetX & 3]) + 0.5f) / 16;
    const float whole = std::floor(level);
    // A level of 116.25 exceeds 4 of the 16 thresholds, so a quarter of the positions get 117 and
    // the rest 116.
    const int entry = static_cast<int>(whole) + (level - whole > threshold ? 1 : 0);
    return static_cast<std::uint8_t>(std::clamp(entry, LightestSceneEntry, DarkestSceneEntry));
}

}  // namespace painter
