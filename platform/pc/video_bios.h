// The video BIOS mode set (INT 10h, AH = 00h) for the two modes the program
// uses, programming the registers as a VGA BIOS's standard tables do.
#pragma once

#include <cstdint>

#include "platform/pc/vga_adapter.h"

struct BiosVideoState {
    std::uint8_t mode = 0x03;
    std::uint8_t cursorRow = 0;
    std::uint8_t cursorColumn = 0;
};

// 13h: 320 x 200 x 256, chain-4, doubleword addressing, the default DAC
// table, memory cleared. 03h: 80 x 25 colour text, screen cleared, cursor at
// the top left. Other modes are not modelled and change nothing.
void BiosSetVideoMode(VgaAdapter& vga, BiosVideoState& bios, std::uint8_t mode);

// The 256-colour table a VGA BIOS loads for mode 13h: the 16 EGA colours, 16
// greys, 216 hues in three intensities and saturations, 8 blacks.
void LoadDefaultDacTable(Dac& dac);
