// The last step: luminance to entries 36-196 of the sepia ramp, where a
// lower entry is a lighter colour.
#pragma once

#include <cstdint>

namespace painter {

inline constexpr int LightestSceneEntry = 36;
inline constexpr int DarkestSceneEntry = 196;

// Ordered dithering of the fractional level, keyed to the sheet position so
// that a frame and the scene agree wherever their luminance agrees.
std::uint8_t SceneEntry(float luminance, int sheetX, int sheetY);

}  // namespace painter
