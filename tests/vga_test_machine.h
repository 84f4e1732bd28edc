// A machine on the virtual clock with the hardware operations bound to it,
// in mode 13h, for tests that drive the VGA through ports and display memory
// as a program does.
#pragma once

#include <gtest/gtest.h>

#include "display/hardware.h"
#include "platform/pc/machine.h"

class VgaTestMachine : public ::testing::Test {
protected:
    VgaTestMachine() { SetVideoMode(0x13); }

    VgaAdapter& Vga() { return machine.Vga(); }

    MachineHost quiet;
    Machine machine{ClockKind::Virtual, quiet};
    Machine::Binding binding{machine};
};

inline void WriteIndexed(std::uint16_t port, std::uint8_t index, std::uint8_t value) {
    WritePort16(port, static_cast<std::uint16_t>(value << 8 | index));
}

// Chain-4 off, as the program's unchained mode sets it: byte o of plane p is
// pixel 4o + p.
inline void Unchain() { WriteIndexed(0x3C4, 0x04, 0x06); }
