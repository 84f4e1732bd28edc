/*
 * Turns CPU bytes into plane data and latches back into CPU bytes, handling the four planes
 * together as byte lanes of one 32-bit word. Register writes trim each value to the bits it keeps,
 * and the data path relies on that when it indexes the sixteen-entry lane table. A CPU write picks
 * its source by write mode, then, except in mode 1, combines it with the latches and applies a bit
 * mask. Loading latches and storing planes is left to the caller.
 */
#include "platform/pc/vga/graphics_controller.h"

#include "platform/pc/vga/plane_lanes.h"

namespace {

// Takes counts 0 to 7. A count of 0 returns the value unchanged, as the left shift by 8 lifts its
// copy clear of the final mask; 0x01 rotated by 1 gives 0x80.
std::uint8_t RotateRight(std::uint8_t value, unsigned count) {
    const unsigned bits = value;
    return static_cast<std::uint8_t>((bits >> count | bits << (8 - count)) & 0xFFu);
}

std::uint32_t ApplyFunction(const GraphicsController& gc, std::uint32_t data, std::uint32_t latches) {
    switch (static_cast<LatchFunction>(gc.dataRotate >> DataRotateFunctionShift & 3u)) {
        case LatchFunction::Replace: return data;
        case LatchFunction::And: return data & latches;
        case LatchFunction::Or: return data | latches;
        case LatchFunction::Xor: return data ^ latches;
    }
    return data;
}

// Bits the mask selects come from the function's result, the rest from the
// latches: the bit mask keeps pixels a byte write would otherwise change.
std::uint32_t UnderMask(std::uint32_t result, std::uint32_t latches, std::uint8_t mask) {
    const std::uint32_t lanes = InEveryLane(mask);
    return (result & lanes) | (latches & ~lanes);
}

}  // namespace

void WriteGraphicsData(GraphicsController& gc, std::uint8_t value) {
    switch (gc.index & 0x0F) {
        case 0x00: gc.setReset = value & 0x0F; break;
        case 0x01: gc.enableSetReset = value & 0x0F; break;
        case 0x02: gc.colourCompare = value & 0x0F; break;
        case 0x03: gc.dataRotate = value & 0x1F; break;
        case 0x04: gc.readMapSelect = value & 0x03; break;
        case 0x05: gc.graphicsMode = value & 0x7B; break;
        case 0x06: gc.miscellaneous = value & 0x0F; break;
        case 0x07: gc.colourDontCare = value & 0x0F; break;
        case 0x08: gc.bitMask = value; break;
        default: break;
    }
    // Recomputed after every data write, as several registers feed it. Set/Reset itself is left
    // out because it has no effect in write mode 0 while no plane is enabled; the XOR is zero only
    // for a bit mask of FFh.
    gc.writesPassThrough =
        ((gc.graphicsMode & GraphicsModeWriteMode) | gc.enableSetReset | gc.dataRotate | (gc.bitMask ^ 0xFFu)) == 0;
}

std::uint8_t ReadGraphicsData(const GraphicsController& gc) {
    switch (gc.index & 0x0F) {
        case 0x00: return gc.setReset;
        case 0x01: return gc.enableSetReset;
        case 0x02: return gc.colourCompare;
        case 0x03: return gc.dataRotate;
        case 0x04: return gc.readMapSelect;
        case 0x05: return gc.graphicsMode;
        case 0x06: return gc.miscellaneous;
        case 0x07: return gc.colourDontCare;
        case 0x08: return gc.bitMask;
        default: return 0x00;
    }
}

std::uint8_t ReadPlane(const GraphicsController& gc) { return gc.readMapSelect & 0x03; }

bool GraphicsMode(const GraphicsController& gc) {
    return (gc.miscellaneous & MiscellaneousGraphics) != 0;
}

std::uint32_t WriteModeData(const GraphicsController& gc, std::uint8_t value, std::uint32_t latches) {
    const std::uint8_t rotated = RotateRight(value, gc.dataRotate & DataRotateCount);
    const std::uint32_t setReset = LaneMasks[gc.setReset];
    switch (gc.graphicsMode & GraphicsModeWriteMode) {
        case 0: {
            // Planes in Enable Set/Reset take the Set/Reset bit in every pixel.
            const std::uint32_t enabled = LaneMasks[gc.enableSetReset];
            const std::uint32_t data = (InEveryLane(rotated) & ~enabled) | (setReset & enabled);
            return UnderMask(ApplyFunction(gc, data, latches), latches, gc.bitMask);
        }
        // The CPU byte, function and bit mask play no part, so one write copies all four latched
        // planes.
        case 1:
            return latches;
        case 2:
            // CPU bits 0-3 become the colour of every pixel, one bit a plane.
            return UnderMask(ApplyFunction(gc, LaneMasks[value & 0x0Fu], latches), latches, gc.bitMask);
        // Only write mode 3 arrives here, and Enable Set/Reset is not consulted. A rotated byte of
        // F0h under a bit mask of 3Ch changes just the pixels in 30h.
        default:
            // The rotated CPU byte masks the Set/Reset colour, within the bit mask.
            return UnderMask(ApplyFunction(gc, setReset, latches), latches,
                             static_cast<std::uint8_t>(rotated & gc.bitMask));
    }
}

std::uint8_t ReadModeData(const GraphicsController& gc, std::uint32_t latches, unsigned plane) {
    if ((gc.graphicsMode & GraphicsModeReadMode1) == 0) {
        return static_cast<std::uint8_t>(latches >> (8 * plane));
    }
    // A set bit marks a pixel that mismatches in a plane that counts; the folds below OR the four
    // lanes into the low byte, and inverting leaves the matches. With compare 5, all planes
    // counted and latches 00800080h, the difference is 007F007Fh and the result 80h. With no plane
    // counted, the result is FFh.
    const std::uint32_t differs = (latches ^ LaneMasks[gc.colourCompare]) & LaneMasks[gc.colourDontCare];
    const std::uint32_t any = differs | differs >> 16;
    return static_cast<std::uint8_t>(~(any | any >> 8));
}
