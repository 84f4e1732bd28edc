// Rectangles of the picture: where two pictures differ, and the pixels of
// one, scaled up by a whole number on each axis, for the graphics modes to
// send.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/kit/picture_fit.h"
#include "platform/pc/vga/scan_out.h"

struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool Empty() const { return width <= 0 || height <= 0; }
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// The smallest rectangle holding every pixel where `a` and `b` differ;
// empty when they are the same, the whole of `b` when their sizes differ.
PixelRect ChangedArea(const Picture& a, const Picture& b);

// `area` in screen pixels, each picture pixel `scale` of them.
PixelRect ScaledRect(PixelRect area, PixelScale scale);

// `area` of the picture scaled by `scale` (each pixel scale.across x
// scale.down screen pixels; `area` in scaled pixels), as RGB rows.
std::vector<std::uint8_t> ScaledPixels(const Picture& picture, PixelScale scale, PixelRect area);
