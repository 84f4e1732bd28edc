// VGA DAC: 256 entries of three 6-bit values, loaded through 3C8h (write
// index) and 3C9h (red, green, blue, then the index advances).
#pragma once

#include <cstdint>

struct DacEntry {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
};

struct Dac {
    std::uint8_t writeIndex = 0;
    std::uint8_t component = 0;  // 0 red, 1 green, 2 blue
    std::uint8_t latch[3] = {};  // an entry changes once all three arrived
    DacEntry entries[256];
};

void WriteDacIndex(Dac& dac, std::uint8_t index);
void WriteDacData(Dac& dac, std::uint8_t value);
// The common 6-to-8-bit expansion: v << 2 | v >> 4, so 63 becomes 255.
std::uint8_t ExpandDacValue(std::uint8_t value);
