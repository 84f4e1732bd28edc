// VGA Attribute Controller: 3C0h takes an index and then a value, by a
// flip-flop that a read of Input Status #1 (3DAh) sends back to the index;
// 3C1h reads the indexed register.
#pragma once

#include <cstdint>

struct AttributeController {
    bool expectsData = false;  // the flip-flop: next 3C0h write is a value
    std::uint8_t index = 0;   // bits 0-4 the register, bit 5 palette address source
    std::uint8_t palette[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    std::uint8_t modeControl = 0;
    std::uint8_t overscanColour = 0;
    std::uint8_t colourPlaneEnable = 0x0F;
    std::uint8_t horizontalPanning = 0;
    std::uint8_t colourSelect = 0;
};

inline constexpr std::uint8_t AttributeRegisterCount = 0x15;
// Index bit 5: the palette feeds the screen. While it is 0 the CPU owns the
// palette registers and the screen shows the overscan colour.
inline constexpr std::uint8_t AttributePaletteAddressSource = 0x20;
// Mode Control bits.
inline constexpr std::uint8_t AttributeModePanningCompatibility = 0x20;
inline constexpr std::uint8_t AttributeModeEightBitPixels = 0x40;
inline constexpr std::uint8_t AttributeModePaletteBits45Select = 0x80;

void WriteAttributePort(AttributeController& ac, std::uint8_t value);
// 3C0h reads the index (with the palette address source bit), 3C1h the
// indexed register; 00h past 14h, where there is none.
std::uint8_t ReadAttributeIndex(const AttributeController& ac);
std::uint8_t ReadAttributeData(const AttributeController& ac);
void ResetAttributeFlipFlop(AttributeController& ac);
void LoadAttributeRegisters(AttributeController& ac, const std::uint8_t (&values)[AttributeRegisterCount]);

bool PaletteFeedsScreen(const AttributeController& ac);
bool EightBitPixels(const AttributeController& ac);
// The pixels a scan line starts late by: in 256-colour mode panning moves
// in steps of half an 8-bit pixel, so 0, 2, 4 and 6 shift 0 to 3 pixels.
unsigned PanningPixels(const AttributeController& ac);

// The DAC index a 4-bit colour selects outside 256-colour mode: masked by
// Colour Plane Enable, through its palette register, with bits 4-5 from
// Colour Select when Mode Control asks and bits 6-7 from it always.
std::uint8_t AttributeColour(const AttributeController& ac, std::uint8_t colour);
