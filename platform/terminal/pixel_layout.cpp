#include "platform/terminal/pixel_layout.h"

#include <algorithm>

PixelLayout FitPixels(TerminalSize terminal, CellPixels cell, AspectChoice aspect, Size picture, bool wholePixels) {
    if (cell.width <= 0 || cell.height <= 0 || terminal.rows < 2) {
        return {};
    }
    // The terminal's word for its size is not trusted: past what the
    // largest window shows, a bigger picture serves nobody and only costs
    // memory (and a claimed 65535 pixels a side would overflow the sums).
    const Proportion shape = PictureProportion(aspect);
    const int widest = LargestPictureScale * PictureWidth;
    const Size room{static_cast<int>(std::min<long long>(1LL * terminal.columns * cell.width, widest)),
                    static_cast<int>(std::min<long long>(1LL * (terminal.rows - 1) * cell.height,
                                                         ScaledToNearest(widest, shape.down, shape.across)))};
    Rect shown = FitProportion(room, shape);
    if (aspect == AspectChoice::Square || wholePixels || shown.width < picture.width || shown.height < picture.height) {
        const PixelScale scale = IntegerPixelScale(aspect, picture, room);
        if (scale.across < 1) {
            return {};
        }
        shown = Centre(room, {scale.across * picture.width, scale.down * picture.height});
    }
    return {shown.width, shown.height, shown.x / cell.width, shown.y / cell.height, cell};
}
