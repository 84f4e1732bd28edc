#include "display/planar_rect.h"

#include "display/vga_registers.h"

namespace {

// The low word of a 16-bit MUL. Both operands would promote to int, which
// their product can overflow; in unsigned it wraps.
std::uint16_t Multiply16(std::uint16_t a, std::uint16_t b) {
    return static_cast<std::uint16_t>(static_cast<unsigned>(a) * static_cast<unsigned>(b));
}

}  // namespace

void PutPlanarRect(std::int16_t left, std::int16_t top, std::int16_t right, std::int16_t bottom,
                   std::uint16_t destX, std::uint16_t destY, std::uint16_t sourceBase,
                   std::uint16_t targetBase, std::uint16_t sourceWidth, std::uint16_t targetWidth,
                   StorageArea source, StorageArea target) {
    // All offset arithmetic is 16-bit and wraps, as on the 8086.
    std::uint16_t sourceRow = static_cast<std::uint16_t>(
        Multiply16(sourceWidth, static_cast<std::uint16_t>(top)) + static_cast<std::uint16_t>(left) +
        sourceBase);
    const std::uint16_t targetStride = static_cast<std::uint16_t>(targetWidth / 4);
    std::uint16_t targetRow =
        static_cast<std::uint16_t>(Multiply16(targetStride, destY) + destX / 4 + targetBase);
    // 11h, 22h, 44h or 88h: the doubled pattern lets a rotate within 8 bits
    // step from plane 3 back to plane 0, and its carry says when to advance.
    const std::uint8_t firstMask = static_cast<std::uint8_t>(0x11 << (destX % 4));

    if (right <= left) {
        return;
    }
    if (bottom <= top) {
        return;
    }
    const std::uint16_t width = static_cast<std::uint16_t>(right - left);
    const std::uint16_t height = static_cast<std::uint16_t>(bottom - top);

    WritePort8(SequencerIndexPort, SequencerMapMask);
    for (std::uint16_t row = 0; row < height; ++row) {
        std::uint16_t t = targetRow;
        std::uint16_t s = sourceRow;
        std::uint8_t mask = firstMask;
        for (std::uint16_t column = 0; column < width; ++column) {
            WritePort8(SequencerDataPort, mask);
            WriteAreaByte(target, t, ReadAreaByte(source, s));
            ++s;
            const bool carry = (mask & 0x80) != 0;
            mask = static_cast<std::uint8_t>(mask << 1 | (carry ? 1 : 0));
            if (carry) {
                ++t;
            }
        }
        targetRow = static_cast<std::uint16_t>(targetRow + targetStride);
        sourceRow = static_cast<std::uint16_t>(sourceRow + sourceWidth);
    }
}
