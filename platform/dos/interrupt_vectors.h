// The interrupt handlers that startup.S installs: divide error (00h), break
// (23h) and critical error (24h).
#pragma once

#include <cstdint>

struct FarAddress {
    std::uint16_t offset;
    std::uint16_t segment;
};

// The three vectors as they were when the program started, in the order
// 00h, 23h, 24h.
extern "C" const FarAddress SavedVectors[3];

// Puts them back.
extern "C" void RestoreInterruptVectors();
