// VGA Sequencer (index 3C4h, data 3C5h).
#pragma once

#include <cstdint>

#include "platform/pc/vga/plane_lanes.h"

struct Sequencer {
    std::uint8_t index = 0;
    std::uint8_t reset = 0x03;
    std::uint8_t clockingMode = 0x00;
    std::uint8_t mapMask = 0x0F;
    std::uint8_t characterMapSelect = 0x00;
    std::uint8_t memoryMode = 0x02;
    // Kept by WriteSequencerData, for the store a planar copy makes once a
    // pixel: the Map Mask widened to byte lanes, and whether the CPU's
    // offset is the planes' (neither chain-4 nor odd/even).
    std::uint32_t mapLanes = LaneMasks[0x0F];
    bool planarAddressing = false;
};

// Memory Mode bits.
inline constexpr std::uint8_t MemoryModeExtendedMemory = 0x02;
inline constexpr std::uint8_t MemoryModeOddEvenDisable = 0x04;
inline constexpr std::uint8_t MemoryModeChain4 = 0x08;
// Clocking Mode bit 5: the screen is off (black) while display memory stays
// open to the CPU, so a program can draw at full speed.
inline constexpr std::uint8_t ClockingModeScreenOff = 0x20;

void WriteSequencerData(Sequencer& sequencer, std::uint8_t value);
// The indexed register as written (less the bits that do not exist); 00h at
// indexes 05h-07h, where there is none.
std::uint8_t ReadSequencerData(const Sequencer& sequencer);
// Only bits 0-3 of the Map Mask exist; the rest read back as 0.
std::uint8_t EnabledPlanes(const Sequencer& sequencer);
bool Chain4(const Sequencer& sequencer);
bool OddEven(const Sequencer& sequencer);
bool ScreenOff(const Sequencer& sequencer);
