#include "platform/pc/dac.h"

void WriteDacIndex(Dac& dac, std::uint8_t index) {
    dac.writeIndex = index;
    dac.component = 0;
}

void WriteDacData(Dac& dac, std::uint8_t value) {
    // The DAC keeps 6 bits; the upper two bits of a written value are lost.
    dac.latch[dac.component] = value & 0x3F;
    if (++dac.component < 3) {
        return;
    }
    dac.entries[dac.writeIndex] = {dac.latch[0], dac.latch[1], dac.latch[2]};
    dac.component = 0;
    // Eight bits wide: after entry 255 the index wraps to 0.
    ++dac.writeIndex;
}

std::uint8_t ExpandDacValue(std::uint8_t value) {
    // For example 32 becomes 128 | 2 = 130.
    return static_cast<std::uint8_t>(value << 2 | value >> 4);
}
