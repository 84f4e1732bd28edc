// PutPlanarRect with any arguments, over our model of the PC: every pixel
// lands where a plain copy by the routine's own definition puts it, nothing
// else in display memory changes and the source is only read.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "display/planar_rect.h"
#include "display/unchained_mode.h"
#include "platform/pc/machine.h"

namespace {

alignas(16) std::uint8_t Source[65536];

struct Arguments {
    std::int16_t left, top, right, bottom;
    std::uint16_t destX, destY, sourceBase, targetBase, sourceWidth, targetWidth;
};

// A quiet machine: the fuzzer runs the routine millions of times, and the
// frames it completes meanwhile are of no interest.
struct Model {
    MachineHost host;
    Machine machine{ClockKind::Virtual, host};
    Machine::Binding binding{machine};
    Model() { InitUnchainedMode(); }
};

// Source pixel (left + column, top + row) of a linear picture goes to screen
// pixel (destX + column, destY + row) of an unchained page: plane x mod 4,
// byte x / 4 of its row; every offset is 16 bits and wraps in its area.
void PlainCopy(const Arguments& a, VgaAdapter& vga) {
    const std::int32_t width = a.right - a.left;
    const std::int32_t height = a.bottom - a.top;
    for (std::int32_t row = 0; row < height; ++row) {
        for (std::int32_t column = 0; column < width; ++column) {
            const auto from = static_cast<std::uint16_t>(a.sourceBase + std::uint32_t{a.sourceWidth} *
                                                                            static_cast<std::uint32_t>(a.top + row) +
                                                         static_cast<std::uint32_t>(a.left + column));
            const std::uint32_t x = std::uint32_t{a.destX} + static_cast<std::uint32_t>(column);
            const std::uint32_t y = std::uint32_t{a.destY} + static_cast<std::uint32_t>(row);
            const auto to = static_cast<std::uint16_t>(a.targetBase + a.targetWidth / 4u * y + x / 4);
            SetPlaneByte(vga, x % 4, to, Source[from]);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Arguments a{};
    if (size < sizeof a) {
        return 0;
    }
    std::memcpy(&a, data, sizeof a);
    // Keep each run short: any offset can still be reached with a small
    // rectangle, since the corners and bases are free.
    const std::int32_t width = a.right - a.left, height = a.bottom - a.top;
    if (width > 0 && height > 0 && std::int64_t{width} * height > 4096) {
        return 0;
    }
    for (std::size_t i = 0; i < sizeof Source; ++i) {
        Source[i] = i + sizeof a < size ? data[i + sizeof a] : static_cast<std::uint8_t>(i * 131 + (i >> 8));
    }
    static Model model;
    VgaAdapter& vga = model.machine.Vga();
    static VgaAdapter expected;
    expected = vga;
    PlainCopy(a, expected);
    std::array<std::uint8_t, sizeof Source> sourceBefore;
    std::memcpy(sourceBefore.data(), Source, sizeof Source);

    PutPlanarRect(a.left, a.top, a.right, a.bottom, a.destX, a.destY, a.sourceBase, a.targetBase, a.sourceWidth,
                  a.targetWidth, AreaOf(Source), DisplayMemory);

    if (std::memcmp(vga.cells, expected.cells, sizeof vga.cells) != 0) std::abort();
    if (std::memcmp(sourceBefore.data(), Source, sizeof Source) != 0) std::abort();
    return 0;
}
