// The bus between the program and the devices: what each operation costs on the virtual clock, as emulators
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
// decode. Each device decodes its own ports for reads: the keyboard its data
// port, the VGA the rest.
// What a read that nothing answers gives: the bus floats high.
constexpr std::uint8_t FloatingBus = 0xFF;
