#include "platform/terminal/picture_area.h"

#include <algorithm>
#include <cstring>

PixelRect ChangedArea(const Picture& a, const Picture& b) {
    if (a.width != b.width || a.height != b.height) {
        return {0, 0, b.width, b.height};
    }
    const int rowBytes = b.width * 3;
    int top = b.height, bottom = -1, left = b.width, right = -1;
    for (int y = 0; y < b.height; ++y) {
        const std::uint8_t* rowA = a.rgb.data() + y * rowBytes;
        const std::uint8_t* rowB = b.rgb.data() + y * rowBytes;
        if (std::memcmp(rowA, rowB, static_cast<std::size_t>(rowBytes)) == 0) {
            continue;
        }
        top = std::min(top, y);
        bottom = y;
        for (int x = 0; x < b.width; ++x) {
            if (std::memcmp(rowA + 3 * x, rowB + 3 * x, 3) != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    if (bottom < 0) {
        return {};
    }
    return {left, top, right - left + 1, bottom - top + 1};
}

PixelRect ScaledRect(PixelRect area, PixelScale scale) {
    return {area.x * scale.across, area.y * scale.down, area.width * scale.across, area.height * scale.down};
}

std::vector<std::uint8_t> ScaledPixels(const Picture& picture, PixelScale scale, PixelRect area) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(area.width) * static_cast<std::size_t>(area.height) * 3);
    std::uint8_t* out = pixels.data();
    for (int y = area.y; y < area.y + area.height; ++y) {
        const std::uint8_t* row = picture.rgb.data() + static_cast<std::size_t>((y / scale.down) * picture.width * 3);
        for (int x = area.x; x < area.x + area.width; ++x) {
            std::memcpy(out, row + (x / scale.across) * 3, 3);
            out += 3;
        }
    }
    return pixels;
}
