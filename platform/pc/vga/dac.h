// VGA DAC: 256 entries of three 6-bit values, loaded through 3C8h (write
// index) and 3C9h (red, green, blue, then the index advances), read back
// through 3C7h (read index) and 3C9h; the PEL mask at 3C6h.
#pragma once

#include <cstdint>

struct DacEntry {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
};

// What the last index write set the DAC to: 3C7h reads 00h or 03h.
enum class DacState : std::uint8_t { Writing = 0x00, Reading = 0x03 };

struct Dac {
    // One address register: setting the read index fetches that entry and
    // moves the address on, so 3C8h then reads the read index + 1.
    std::uint8_t writeIndex = 0;
    std::uint8_t readIndex = 0;
    std::uint8_t component = 0;  // 0 red, 1 green, 2 blue
    DacState state = DacState::Writing;
    std::uint8_t latch[3] = {};  // an entry changes once all three arrived
    std::uint8_t pelMask = 0xFF;  // ANDed with every pixel before the look-up
    DacEntry entries[256];
};

void WriteDacIndex(Dac& dac, std::uint8_t index);
void WriteDacData(Dac& dac, std::uint8_t value);
void WriteDacReadIndex(Dac& dac, std::uint8_t index);
// The next of red, green, blue of the entry at the read index.
std::uint8_t ReadDacData(Dac& dac);
// The common 6-to-8-bit expansion: v << 2 | v >> 4, so 63 becomes 255.
std::uint8_t ExpandDacValue(std::uint8_t value);
