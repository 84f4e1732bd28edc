/*
 * Stores each Graphics Controller write in the register the index selects, cut to the bits kept
 * for it, and derives the plane to read and the graphics mode from what was stored.
 */
#include "platform/pc/graphics_controller.h"

void WriteGraphicsData(GraphicsController& gc, std::uint8_t value) {
    // Only the index's low four bits select: 15h writes register 05h, while 09h to 0Fh change
    // nothing.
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
}

std::uint8_t ReadPlane(const GraphicsController& gc) { return gc.readMapSelect & 0x03; }

bool GraphicsMode(const GraphicsController& gc) {
    return (gc.miscellaneous & MiscellaneousGraphics) != 0;
}
