#pragma once

#include <cstdint>

// 768 bytes: red, green, blue per entry, 6-bit values. Entry 0 black; 1-247 a
// sepia ramp, lighter at lower entries; 248-254 a yellow ramp for the caption;
// 255 white.
// Aligned to 16 bytes, so it can start a storage area of its own.
extern const std::uint8_t (&ScenePalette)[768];
