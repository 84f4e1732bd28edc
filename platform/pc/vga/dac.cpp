/*
 * Models the palette port sequence, in which each entry moves as three successive bytes. Reads and
 * writes share one component counter, so an index write restarts the triple, and both indices are
 * 8 bits wide, wrapping from 255 to 0.
 */
#include "platform/pc/vga/dac.h"

void WriteDacIndex(Dac& dac, std::uint8_t index) {
    dac.writeIndex = index;
    dac.component = 0;
    dac.state = DacState::Writing;
}

void WriteDacData(Dac& dac, std::uint8_t value) {
    // The DAC keeps 6 bits; the upper two bits of a written value are lost.
    dac.latch[dac.component] = value & 0x3F;
    if (++dac.component < 3) {
        return;
    }
    dac.entries[dac.writeIndex] = {dac.latch[0], dac.latch[1], dac.latch[2]};
    dac.component = 0;
    ++dac.writeIndex;
}

void WriteDacReadIndex(Dac& dac, std::uint8_t index) {
    dac.readIndex = index;
    dac.writeIndex = static_cast<std::uint8_t>(index + 1);
    dac.component = 0;
    dac.state = DacState::Reading;
}

std::uint8_t ReadDacData(Dac& dac) {
    const DacEntry& entry = dac.entries[dac.readIndex];
    const std::uint8_t values[3] = {entry.red, entry.green, entry.blue};
    const std::uint8_t value = values[dac.component];
    if (++dac.component == 3) {
        dac.component = 0;
        ++dac.readIndex;
        ++dac.writeIndex;
    }
    return value;
}

// Copies the top two of the six bits into the low two, and expects a value of at most 63: 32
// becomes 128 | 2 = 130.
std::uint8_t ExpandDacValue(std::uint8_t value) {
    return static_cast<std::uint8_t>(value << 2 | value >> 4);
}
