/*
 * Streams 768 bytes through one data port; the DAC steps to the next entry after every third byte.
 */
#include "display/palette.h"

#include "display/vga_registers.h"

namespace {
constexpr std::uint16_t PaletteBlockBytes = 768;
}

void LoadPalette(StorageArea area, std::uint16_t offset) {
    WritePort8(DacWriteIndexPort, 0);
    for (std::uint16_t i = 0; i < PaletteBlockBytes; ++i) {
        WritePort8(DacDataPort, ReadAreaByte(area, static_cast<std::uint16_t>(offset + i)));
    }
}
