// VGA Graphics Controller (index 3CEh, data 3CFh): the data path between the
// CPU and the four planes' latches, Read Map Select and the graphics/text bit.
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
    // Kept by WriteGraphicsData: a CPU byte reaches the planes unchanged
    // (write mode 0 with no set/reset, rotation, function or bit mask in the
    // way, as a mode set leaves it). A planar copy asks once a pixel.
    bool writesPassThrough = true;
};

// Miscellaneous bit 0: graphics (set) or text (clear) mode.
inline constexpr std::uint8_t MiscellaneousGraphics = 0x01;
// Graphics Mode bits 0-1: the write mode; bit 3: read mode 1 (colour compare).
inline constexpr std::uint8_t GraphicsModeWriteMode = 0x03;
inline constexpr std::uint8_t GraphicsModeReadMode1 = 0x08;
// Data Rotate bits 0-2: the right rotation of the CPU byte; bits 3-4: the
// function the data meets the latches with.
inline constexpr std::uint8_t DataRotateCount = 0x07;
inline constexpr unsigned DataRotateFunctionShift = 3;
enum class LatchFunction : std::uint8_t { Replace, And, Or, Xor };

void WriteGraphicsData(GraphicsController& gc, std::uint8_t value);
// The indexed register; 00h past 08h, where there is none.
std::uint8_t ReadGraphicsData(const GraphicsController& gc);
std::uint8_t ReadPlane(const GraphicsController& gc);
bool GraphicsMode(const GraphicsController& gc);

// What a CPU write of `value` offers each plane (byte p for plane p), by the
// write mode, from the CPU byte, set/reset and the latches; the Map Mask
// then picks the planes that take it.
std::uint32_t WriteModeData(const GraphicsController& gc, std::uint8_t value, std::uint32_t latches);

// What a CPU read returns once the latches are loaded: Read Map Select's
// plane (`plane`, as the addressing mode picks it) in read mode 0; in read
// mode 1, a 1 for each pixel whose planes in Colour Don't Care equal Colour
// Compare.
std::uint8_t ReadModeData(const GraphicsController& gc, std::uint32_t latches, unsigned plane);
