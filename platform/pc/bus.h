// The bus between the program and the devices: which device answers a port
// read, and what each operation costs on the virtual clock, as emulators
// charge them and period ISA buses took.
#pragma once

#include <cstdint>

#include "platform/pc/nanoseconds.h"

enum class Operation : std::uint8_t { PortWrite, PortRead, DisplayMemoryAccess, ModeSet };

constexpr Nanoseconds CostOf(Operation operation) {
    switch (operation) {
        case Operation::PortWrite: return 750;
        case Operation::PortRead: return 1000;
        case Operation::DisplayMemoryAccess: return 250;
        case Operation::ModeSet: return 5'000'000;
    }
    return 0;
}

// Port writes all go to the VGA adapter, which ignores ports it does not
// decode; so do reads, but for the keyboard's and Input Status #1, which the
// machine answers (it waits on them).
enum class ReadDevice : std::uint8_t { KeyboardData, InputStatus1, VgaAdapter };

constexpr std::uint16_t KeyboardDataPort = 0x60;
constexpr std::uint16_t InputStatus1Port = 0x3DA;

constexpr ReadDevice DeviceReading(std::uint16_t port) {
    switch (port) {
        case KeyboardDataPort: return ReadDevice::KeyboardData;
        case InputStatus1Port: return ReadDevice::InputStatus1;
        default: return ReadDevice::VgaAdapter;
    }
}

// What a read that nothing answers gives: the bus floats high.
constexpr std::uint8_t FloatingBus = 0xFF;
