/*
 * Finds where two pictures differ and cuts that part out of the scaled picture. A caller passes
 * the result of ChangedArea to ScaledRect, and that rectangle to ScaledPixels. The last two must
 * round in matching ways, or a changed pixel's edge would be left out of the rectangle.
 */
#include "platform/terminal/picture_area.h"

#include <algorithm>
#include <cstring>

PixelRect ChangedArea(const Picture& a, const Picture& b) {
    if (a.width != b.width || a.height != b.height) {
        return {0, 0, b.width, b.height};
    }
    const int rowBytes = b.width * 3;
    // Starts inside out, so the first differing pixel sets all four sides; bottom stays -1 when
    // nothing differs.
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

namespace {

// The first screen pixel of picture pixel `index`: the least x with
// x * pictureSide / shownSide >= index.
int FirstShowing(int index, int pictureSide, int shownSide) {
    // Division rounded up, the inverse of PictureIndex. With 200 picture rows on 500 screen rows,
    // row 1 starts at (500 + 199) / 200 = 3, and PictureIndex gives 0 for screen row 2 and 1 for
    // row 3.
    return static_cast<int>((static_cast<long long>(index) * shownSide + pictureSide - 1) / pictureSide);
}

int PictureIndex(int screen, int pictureSide, int shownSide) {
    return static_cast<int>(static_cast<long long>(screen) * pictureSide / shownSide);
}

}  // namespace

PixelRect ScaledRect(PixelRect area, Size picture, Size shown) {
    const int left = FirstShowing(area.x, picture.width, shown.width);
    const int top = FirstShowing(area.y, picture.height, shown.height);
    // The far edge is where the next picture pixel would start, so neighbouring areas meet without
    // gap or overlap.
    return {left, top, FirstShowing(area.x + area.width, picture.width, shown.width) - left,
            FirstShowing(area.y + area.height, picture.height, shown.height) - top};
}

std::vector<std::uint8_t> ScaledPixels(const Picture& picture, Size shown, PixelRect area) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(area.width) * static_cast<std::size_t>(area.height) * 3);
    std::vector<int> columns(static_cast<std::size_t>(area.width));
    for (int x = 0; x < area.width; ++x) {
        // The column lookup is the same for each row, so it is worked out once. `area` must lie
        // within `shown`, as nothing here checks the bounds.
        columns[static_cast<std::size_t>(x)] = PictureIndex(area.x + x, picture.width, shown.width);
    }
    std::uint8_t* out = pixels.data();
    for (int y = area.y; y < area.y + area.height; ++y) {
        const std::uint8_t* row =
            picture.rgb.data() + static_cast<std::size_t>(PictureIndex(y, picture.height, shown.height) * picture.width * 3);
        for (const int column : columns) {
            std::memcpy(out, row + column * 3, 3);
            out += 3;
        }
    }
    return pixels;
}
