// The video BIOS mode set (INT 10h, AH = 00h) for the modes the program and
// its probes use, programming the registers as a VGA BIOS's standard tables
// do.
#pragma once

#include <cstdint>

#include "platform/pc/vga/vga_adapter.h"

struct BiosVideoState {
    std::uint8_t mode = 0x03;
    std::uint8_t cursorRow = 0;
    std::uint8_t cursorColumn = 0;
};

// 13h: 320 x 200 x 256, chain-4, doubleword addressing, the default DAC
// table, memory cleared. 0Dh (320 x 200), 0Eh (640 x 200), 10h (640 x 350)
// and 12h (640 x 480): 16 colours in four planes, memory cleared, the 200-line
// modes with the CGA's colours in the DAC, the others with the EGA's 64.
// 03h: 80 x 25 colour text in 9 x 16 cells, the text buffer filled with
// blanks (0720h: a space, light grey on black) in planes 0 and 1, the 8 x 16
// font in plane 2, plane 3 untouched, the 16-colour palette and the 64
// colours it reaches in the DAC, the cursor at the top left. Bit 7 of the
// mode keeps display memory (the font is loaded all the same). Other modes
// are not modelled and change nothing.
void BiosSetVideoMode(VgaAdapter& vga, BiosVideoState& bios, std::uint8_t mode);

// INT 10h, AH = 0Eh: writes a character at the cursor in text mode, keeping
// the cell's attribute, and moves the cursor on: CR to the row's start, LF a
// row down, BS a column back, BEL writes nothing; past the last column the
// next row, past the last row the screen scrolls up. The CRTC's cursor
// follows. Outside text mode nothing is drawn (not modelled).
void BiosTeletypeOutput(VgaAdapter& vga, BiosVideoState& bios, std::uint8_t character);

// The 256-colour table a VGA BIOS loads for mode 13h: the 16 EGA colours, 16
// greys, 216 hues in three intensities and saturations, 8 blacks.
void LoadDefaultDacTable(Dac& dac);
