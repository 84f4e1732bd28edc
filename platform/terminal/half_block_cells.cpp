/*
 * Averages the picture down to two colours per character cell. The weights are worked out once per
 * axis, as lists of source pixels for each output column and half row, and a pixel's weight in a
 * cell half is the product of its two axis weights. Both counts must be above zero, since the
 * spans are divided by them.
 */
#include "platform/terminal/half_block_cells.h"

#include <algorithm>
#include <cmath>

namespace {

// One source pixel's index along an axis and its share of the span.
struct Tap {
    int source;
    double weight;
};

// For each of `outputs` equal spans over `inputs` pixels: the pixels it
// covers and how much of each, the weights of one span summing to 1.
std::vector<std::vector<Tap>> AreaTaps(int inputs, int outputs) {
    std::vector<std::vector<Tap>> taps(static_cast<std::size_t>(outputs));
    const double span = static_cast<double>(inputs) / outputs;
    for (int out = 0; out < outputs; ++out) {
        const double begin = out * span;
        const double end = begin + span;
        // With 320 inputs and 128 outputs a span is 2.5 pixels: output 1 covers 2.5 to 5, so
        // pixels 2, 3 and 4 weigh 0.2, 0.4 and 0.4.
        for (int in = static_cast<int>(std::floor(begin)); in < inputs && in < end; ++in) {
            const double covered = std::min(end, in + 1.0) - std::max(begin, static_cast<double>(in));
            // Slivers left by floating-point rounding at a span's edge are dropped.
            if (covered > 1e-9) {
                taps[static_cast<std::size_t>(out)].push_back({in, covered / span});
            }
        }
    }
    return taps;
}

std::uint8_t Channel(double value) {
    // The clamp keeps a sum that rounding pushed out of range from wrapping in the cast.
    return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

}  // namespace

CellPicture RenderHalfBlocks(const Picture& picture, int columns, int rows) {
    CellPicture result{columns, rows, {}};
    result.cells.resize(static_cast<std::size_t>(columns * rows));
    const auto across = AreaTaps(picture.width, columns);
    // Each row is two half rows, so the picture's height is split twice as finely as the row
    // count.
    const auto down = AreaTaps(picture.height, rows * 2);
    for (int halfRow = 0; halfRow < rows * 2; ++halfRow) {
        for (int column = 0; column < columns; ++column) {
            double sum[3] = {0, 0, 0};
            for (const Tap& y : down[static_cast<std::size_t>(halfRow)]) {
                for (const Tap& x : across[static_cast<std::size_t>(column)]) {
                    const std::uint8_t* pixel =
                        &picture.rgb[static_cast<std::size_t>((y.source * picture.width + x.source) * 3)];
                    const double weight = y.weight * x.weight;
                    for (int c = 0; c < 3; ++c) {
                        sum[c] += weight * pixel[c];
                    }
                }
            }
            HalfBlockCell& cell = result.cells[static_cast<std::size_t>((halfRow / 2) * columns + column)];
            Rgb& half = halfRow % 2 == 0 ? cell.upper : cell.lower;
            half = {Channel(sum[0]), Channel(sum[1]), Channel(sum[2])};
        }
    }
    return result;
}
