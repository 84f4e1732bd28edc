// The working surface: luminance in [0, 1] (1 lightest) at four samples per
// sheet pixel in each direction, over a rectangle of a sheet.
#pragma once

#include <vector>

#include "tools/painter/geometry.h"

namespace painter {

// A rectangle in sheet pixels; right and bottom exclusive.
struct Bounds {
    float left, top, right, bottom;
};

class Canvas {
public:
    static constexpr int Scale = 4;

    // Covers sheet pixels left..right-1, top..bottom-1.
    Canvas(int left, int top, int right, int bottom, float fill);

    int Left() const { return left_; }
    int Top() const { return top_; }
    int PixelWidth() const { return width_ / Scale; }
    int PixelHeight() const { return height_ / Scale; }

    // Calls paint(point, value) for every sample whose centre lies in
    // `bounds`; `point` is in sheet pixels and `value` may be changed.
    template <typename Paint>
    void ForEach(Bounds bounds, Paint&& paint) {
        const int i0 = ToSample(bounds.left, left_, width_);
        const int i1 = ToSample(bounds.right, left_, width_);
        const int j0 = ToSample(bounds.top, top_, height_);
        const int j1 = ToSample(bounds.bottom, top_, height_);
        for (int j = j0; j < j1; ++j) {
            const float y = static_cast<float>(top_) + (static_cast<float>(j) + 0.5f) / Scale;
            for (int i = i0; i < i1; ++i) {
                const float x = static_cast<float>(left_) + (static_cast<float>(i) + 0.5f) / Scale;
                paint(Vec2{x, y}, samples_[Index(i, j)]);
            }
        }
    }
    template <typename Paint>
    void ForEach(Paint&& paint) {
        ForEach(Bounds{static_cast<float>(left_), static_cast<float>(top_),
                       static_cast<float>(left_ + PixelWidth()), static_cast<float>(top_ + PixelHeight())},
                paint);
    }

    // The mean of each pixel's samples, row after row.
    std::vector<float> Downsample() const;
    // The samples over sheet pixels left..right-1, top..bottom-1 (inside
    // the canvas), Scale a pixel each way, row after row.
    std::vector<float> SamplesOver(int left, int top, int right, int bottom) const;

private:
    static int ToSample(float coordinate, int origin, int limit);
    std::size_t Index(int i, int j) const {
        return static_cast<std::size_t>(j) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(i);
    }

    int left_, top_, width_, height_;
    std::vector<float> samples_;
};

}  // namespace painter
