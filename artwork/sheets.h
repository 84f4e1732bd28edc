#pragma once

#include <cstdint>

// The two picture sheets, each a 64 KB storage area of its own: 64,000
// picture bytes (320 x 200) and zeros after them. Built from the indexed
// PNGs beside this file.
alignas(16) extern const std::uint8_t SheetA[65536];
alignas(16) extern const std::uint8_t SheetB[65536];
