#pragma once

#include <cstdint>

#include "display/hardware.h"

// Loads all 256 DAC entries from the 768 bytes (red, green, blue per entry,
// 6-bit values) at `offset` of `area`, display memory included.
void LoadPalette(StorageArea area, std::uint16_t offset);
