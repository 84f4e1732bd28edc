// The scene palette as 8-bit colour, for PNG files.
#pragma once

#include <cstdint>
#include <vector>

namespace painter {

// 768 bytes: each 6-bit component v widened to 8 bits as v << 2 | v >> 4,
// so 0 stays 0 and 63 becomes 255.
std::vector<std::uint8_t> ScenePaletteRgb();

}  // namespace painter
