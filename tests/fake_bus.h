// A small fake bus under display/hardware.h, for testing the display
// routines with no machine: every port write and display memory access is
// recorded, port reads answer from a script, display memory is one plain
// 64 KB block, and other storage areas are the blocks the program names.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <vector>

#include "platform/pc/access_log.h"

struct FakeBus {
    std::vector<Access> accesses;
    // What each port's reads return in turn; past the end, FFh.
    std::map<std::uint16_t, std::deque<std::uint8_t>> reads;
    std::uint8_t displayMemory[65536] = {};
};

// The bus the hardware operations reach while it lives: one at a time.
class FakeBusScope {
public:
    FakeBusScope();
    ~FakeBusScope();
    FakeBusScope(const FakeBusScope&) = delete;
    FakeBusScope& operator=(const FakeBusScope&) = delete;

    FakeBus bus;
};
