// VGA Graphics Controller (index 3CEh, data 3CFh). Only Read Map Select and
// the graphics/text bit of Miscellaneous act on the model; write modes other
// than 0, set/reset, rotation and the bit mask are not modelled: bytes are
// stored unchanged, as in write mode 0 with the defaults a mode set leaves.
#pragma once

#include <cstdint>

struct GraphicsController {
    std::uint8_t index = 0;
    std::uint8_t setReset = 0;
    std::uint8_t enableSetReset = 0;
    std::uint8_t colourCompare = 0;
    std::uint8_t dataRotate = 0;
    std::uint8_t readMapSelect = 0;
    std::uint8_t graphicsMode = 0;
    std::uint8_t miscellaneous = 0;
    std::uint8_t colourDontCare = 0;
    std::uint8_t bitMask = 0xFF;
};

// Miscellaneous bit 0: graphics (set) or text (clear) mode.
inline constexpr std::uint8_t MiscellaneousGraphics = 0x01;

void WriteGraphicsData(GraphicsController& gc, std::uint8_t value);
std::uint8_t ReadPlane(const GraphicsController& gc);
bool GraphicsMode(const GraphicsController& gc);
