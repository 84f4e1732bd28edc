// The adapter keeps the four planes' bytes at one offset side by side in a
// 32-bit cell, byte p for plane p, as it fetches and latches them at once.
#pragma once

#include <cstdint>

// A 4-bit plane set widened to byte lanes: bit p becomes byte p.
constexpr std::uint32_t LaneMask(unsigned planes) {
    std::uint32_t mask = 0;
    for (unsigned plane = 0; plane < 4; ++plane) {
        if ((planes >> plane & 1u) != 0) mask |= 0xFFu << (8 * plane);
    }
    return mask;
}

inline constexpr std::uint32_t LaneMasks[16] = {
    LaneMask(0),  LaneMask(1),  LaneMask(2),  LaneMask(3),  LaneMask(4),  LaneMask(5),
    LaneMask(6),  LaneMask(7),  LaneMask(8),  LaneMask(9),  LaneMask(10), LaneMask(11),
    LaneMask(12), LaneMask(13), LaneMask(14), LaneMask(15),
};

// One byte in every plane's lane.
constexpr std::uint32_t InEveryLane(std::uint8_t value) { return value * 0x01010101u; }
