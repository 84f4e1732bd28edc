/*
 * Models the VGA port that takes both an index and a value. Each write flips expectsData, which
 * decides how the next one is taken, so a caller unsure of its state must reset it before sending
 * an index. The stored index then picks the register for value writes and data reads, while its
 * bit 5 also locks the palette against writes. The colour functions at the end only read what
 * those writes left.
 */
#include "platform/pc/vga/attribute_controller.h"

namespace {

constexpr std::uint8_t ModeControlIndex = 0x10;
constexpr std::uint8_t OverscanIndex = 0x11;
constexpr std::uint8_t ColourPlaneEnableIndex = 0x12;
constexpr std::uint8_t HorizontalPanningIndex = 0x13;
constexpr std::uint8_t ColourSelectIndex = 0x14;
constexpr std::uint8_t RegisterBits = 0x1F;

void WriteRegister(AttributeController& ac, std::uint8_t reg, std::uint8_t value) {
    if (reg < 16) {
        // The screen reads the palette registers while the source bit is
        // set; only with it clear does a write reach them.
        if (!PaletteFeedsScreen(ac)) {
            ac.palette[reg] = value & 0x3F;
        }
        return;
    }
    switch (reg) {
        // Bit 4 is dropped, so it reads back as 0 whatever was written.
        case ModeControlIndex: ac.modeControl = value & 0xEF; break;
        case OverscanIndex: ac.overscanColour = value; break;
        case ColourPlaneEnableIndex: ac.colourPlaneEnable = value & 0x3F; break;
        case HorizontalPanningIndex: ac.horizontalPanning = value & 0x0F; break;
        case ColourSelectIndex: ac.colourSelect = value & 0x0F; break;
        default: break;
    }
}

}  // namespace

void WriteAttributePort(AttributeController& ac, std::uint8_t value) {
    if (ac.expectsData) {
        // Bit 5 is stripped here, so index 31h reaches the same register as 11h; only palette
        // writes heed that bit.
        WriteRegister(ac, ac.index & RegisterBits, value);
    } else {
        ac.index = value & 0x3F;
    }
    ac.expectsData = !ac.expectsData;
}

std::uint8_t ReadAttributeIndex(const AttributeController& ac) { return ac.index; }

std::uint8_t ReadAttributeData(const AttributeController& ac) {
    const std::uint8_t reg = ac.index & RegisterBits;
    if (reg < 16) {
        return ac.palette[reg];
    }
    switch (reg) {
        case ModeControlIndex: return ac.modeControl;
        case OverscanIndex: return ac.overscanColour;
        case ColourPlaneEnableIndex: return ac.colourPlaneEnable;
        case HorizontalPanningIndex: return ac.horizontalPanning;
        case ColourSelectIndex: return ac.colourSelect;
        default: return 0x00;
    }
}

void ResetAttributeFlipFlop(AttributeController& ac) { ac.expectsData = false; }

void LoadAttributeRegisters(AttributeController& ac, const std::uint8_t (&values)[AttributeRegisterCount]) {
    // As a BIOS does it: the source bit clear while it loads, set after.
    ResetAttributeFlipFlop(ac);
    for (std::uint8_t i = 0; i < AttributeRegisterCount; ++i) {
        WriteAttributePort(ac, i);
        WriteAttributePort(ac, values[i]);
    }
    // A lone index write: it leaves the flip-flop expecting a value, so the next index needs a
    // reset before it.
    WriteAttributePort(ac, AttributePaletteAddressSource);
}

bool PaletteFeedsScreen(const AttributeController& ac) {
    return (ac.index & AttributePaletteAddressSource) != 0;
}

bool EightBitPixels(const AttributeController& ac) {
    return (ac.modeControl & AttributeModeEightBitPixels) != 0;
}

unsigned PanningPixels(const AttributeController& ac) { return (ac.horizontalPanning >> 1) & 3u; }

// With palette entry 15h and Colour Select 06h, bits 6-7 give 40h and the low four give 05h. Bits
// 4-5 come from the entry (10h, so 55h), or from Colour Select when Mode Control bit 7 is set
// (20h, so 65h).
std::uint8_t AttributeColour(const AttributeController& ac, std::uint8_t colour) {
    const std::uint8_t entry = ac.palette[colour & ac.colourPlaneEnable & 0x0Fu];
    const unsigned bits45 = (ac.modeControl & AttributeModePaletteBits45Select) != 0
                                ? (ac.colourSelect & 0x03u) << 4
                                : entry & 0x30u;
    return static_cast<std::uint8_t>((ac.colourSelect & 0x0Cu) << 4 | bits45 | (entry & 0x0Fu));
}
