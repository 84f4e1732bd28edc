// Rectangles of the picture: where two pictures differ, and the pixels of
// one scaled up by nearest neighbour (every screen pixel one of the
// picture's), for the graphics modes to send.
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

// The screen pixels that show `area` of the picture (in picture pixels),
// the whole picture shown `shown` screen pixels wide and high: screen pixel
// x shows picture column x * picture width / shown width (rounded down).
PixelRect ScaledRect(PixelRect area, Size picture, Size shown);

// `area` (in screen pixels) of the picture shown `shown` large, as RGB rows.
std::vector<std::uint8_t> ScaledPixels(const Picture& picture, Size shown, PixelRect area);
