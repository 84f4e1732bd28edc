/*
 * Works out once, per output column and row, which picture pixels are overlapped and by what
 * share, then blends each output pixel with the product of its column and row weights. Taps are
 * indexed by absolute output coordinates, so the area must lie within the output size and the
 * picture must have the constructor's dimensions.
 */
#include "platform/terminal/area_scaler.h"

#include <algorithm>
#include <cmath>

namespace {

// The weights of one output sum to about 1. From 3 inputs to 2 outputs the span is 1.5: output 0
// takes pixel 0 at 0.667 and pixel 1 at 0.333, output 1 takes pixel 1 at 0.333 and pixel 2 at
// 0.667.
template <typename Tap>
std::vector<std::vector<Tap>> AreaTaps(int inputs, int outputs) {
    std::vector<std::vector<Tap>> taps(static_cast<std::size_t>(outputs));
    const double span = static_cast<double>(inputs) / outputs;
    for (int out = 0; out < outputs; ++out) {
        const double begin = out * span;
        const double end = begin + span;
        for (int in = static_cast<int>(std::floor(begin)); in < inputs && in < end; ++in) {
            const double covered = std::min(end, in + 1.0) - std::max(begin, static_cast<double>(in));
            // Drops slivers that rounding leaves where an edge falls on a pixel boundary.
            if (covered > 1e-9) {
                taps[static_cast<std::size_t>(out)].push_back({in, static_cast<float>(covered / span)});
            }
        }
    }
    return taps;
}

}  // namespace

AreaScaler::AreaScaler(int pictureWidth, int pictureHeight, int width, int height)
    : across_(AreaTaps<Tap>(pictureWidth, width)), down_(AreaTaps<Tap>(pictureHeight, height)),
      pictureWidth_(pictureWidth), pictureHeight_(pictureHeight) {}

void AreaScaler::Scale(const Picture& picture, PixelRect area, std::vector<std::uint8_t>& out) const {
    out.resize(static_cast<std::size_t>(area.width) * static_cast<std::size_t>(area.height) * 3);
    std::uint8_t* pixel = out.data();
    for (int y = area.y; y < area.y + area.height; ++y) {
        for (int x = area.x; x < area.x + area.width; ++x) {
            float sum[3] = {0, 0, 0};
            for (const Tap& down : down_[static_cast<std::size_t>(y)]) {
                for (const Tap& across : across_[static_cast<std::size_t>(x)]) {
                    const std::uint8_t* source =
                        &picture.rgb[static_cast<std::size_t>((down.source * picture.width + across.source) * 3)];
                    const float weight = down.weight * across.weight;
                    for (int c = 0; c < 3; ++c) {
                        sum[c] += weight * source[c];
                    }
                }
            }
            // Rounds to nearest, so a flat colour survives weights summing to slightly under 1:
            // 199.9999 stays 200.
            for (int c = 0; c < 3; ++c) {
                *pixel++ = static_cast<std::uint8_t>(std::clamp(std::lround(sum[c]), 0L, 255L));
            }
        }
    }
}
