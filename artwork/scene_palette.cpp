/*
 * Builds the 768-byte palette during compilation. The sepia entries are interpolated span by span
 * between fixed points; the yellow entries and white are then set directly. Other files reach the
 * finished block through a reference that keeps the array's size in its type.
 */
#include "artwork/scene_palette.h"

namespace {

struct Colour {
    std::uint8_t red, green, blue;
};

struct RampPoint {
    int entry;
    Colour colour;
};

// The ramp passes exactly through these; between them each component falls
// by 0 or 1 per entry, since no span falls faster than one level a step.
constexpr RampPoint SepiaPoints[] = {
    {1, {63, 49, 40}}, {64, {47, 36, 30}}, {128, {31, 24, 19}}, {192, {14, 11, 9}}, {247, {1, 1, 0}},
};

constexpr Colour YellowRamp[] = {
    {63, 63, 0}, {55, 55, 0}, {48, 48, 0}, {41, 41, 0}, {34, 34, 0}, {27, 27, 0}, {20, 20, 0},
};
constexpr int FirstYellowEntry = 248;

// Rounded linear interpolation in integers.
constexpr std::uint8_t Between(std::uint8_t from, std::uint8_t to, int step, int steps) {
    // Needs from >= to. Adding half the divisor rounds to nearest: for 63 to 47 over 63 steps,
    // step 1 takes off 95 / 126 = 0, and step 2 takes off 127 / 126 = 1, giving 62.
    const int fall = from - to;
    return static_cast<std::uint8_t>(from - (2 * fall * step + steps) / (2 * steps));
}

struct PaletteBlock {
    std::uint8_t bytes[768];
};

constexpr PaletteBlock ComputeScenePalette() {
    // Zeroed here; entry 0 is not set below, so it stays black.
    PaletteBlock block{};
    auto set = [&block](int entry, Colour colour) {
        block.bytes[3 * entry] = colour.red;
        block.bytes[3 * entry + 1] = colour.green;
        block.bytes[3 * entry + 2] = colour.blue;
    };
    for (unsigned span = 0; span + 1 < sizeof SepiaPoints / sizeof SepiaPoints[0]; ++span) {
        const RampPoint from = SepiaPoints[span];
        const RampPoint to = SepiaPoints[span + 1];
        const int steps = to.entry - from.entry;
        // Inclusive, so entry 247 is reached; inner points are written twice with the same colour.
        for (int step = 0; step <= steps; ++step) {
            set(from.entry + step, {Between(from.colour.red, to.colour.red, step, steps),
                                    Between(from.colour.green, to.colour.green, step, steps),
                                    Between(from.colour.blue, to.colour.blue, step, steps)});
        }
    }
    for (int i = 0; i < 7; ++i) {
        set(FirstYellowEntry + i, YellowRamp[i]);
    }
    set(255, {63, 63, 63});
    return block;
}

alignas(16) constexpr PaletteBlock ComputedPalette = ComputeScenePalette();

}  // namespace

const std::uint8_t (&ScenePalette)[768] = ComputedPalette.bytes;
