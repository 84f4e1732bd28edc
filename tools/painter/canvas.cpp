/*
 * Keeps a rectangle of a sheet as one flat, row-major array of samples, Scale by Scale to a pixel.
 * Painting changes samples in place through ForEach, which gets its loop limits from ToSample;
 * Downsample averages them into pixels, while SamplesOver copies a region at full resolution.
 */
#include "tools/painter/canvas.h"

#include <algorithm>
#include <cmath>

namespace painter {

Canvas::Canvas(int left, int top, int right, int bottom, float fill)
    : left_(left),
      top_(top),
      width_((right - left) * Scale),
      height_((bottom - top) * Scale),
      samples_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), fill) {}

// Gives the first sample centred at or past the coordinate: with origin 0, 1.1 becomes ceil(4.4 -
// 0.5) = 4, centred at 1.125. As start and exclusive end alike, it gives a sample on a shared edge
// to one neighbour only.
int Canvas::ToSample(float coordinate, int origin, int limit) {
    const float sample = std::ceil((coordinate - static_cast<float>(origin)) * Scale - 0.5f);
    return std::clamp(static_cast<int>(sample), 0, limit);
}

std::vector<float> Canvas::SamplesOver(int left, int top, int right, int bottom) const {
    std::vector<float> out;
    out.reserve(static_cast<std::size_t>((right - left) * (bottom - top) * Scale * Scale));
    for (int j = (top - top_) * Scale; j < (bottom - top_) * Scale; ++j) {
        for (int i = (left - left_) * Scale; i < (right - left_) * Scale; ++i) {
            out.push_back(samples_[Index(i, j)]);
        }
    }
    return out;
}

std::vector<float> Canvas::Downsample() const {
    const int w = PixelWidth(), h = PixelHeight();
    std::vector<float> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            float sum = 0;
            for (int j = 0; j < Scale; ++j) {
                for (int i = 0; i < Scale; ++i) {
                    sum += samples_[Index(x * Scale + i, y * Scale + j)];
                }
            }
            pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] =
                sum / (Scale * Scale);
        }
    }
    return pixels;
}

}  // namespace painter
