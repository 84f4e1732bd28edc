#include "platform/kit/picture_fit.h"

#include <algorithm>

Proportion PictureProportion(AspectChoice aspect) {
    return aspect == AspectChoice::Monitor ? Proportion{4, 3} : Proportion{16, 10};
}

Rect FitProportion(Size room, Proportion proportion) {
    // The width fills unless that makes the picture too tall; then the height does.
    Size content{room.width, ScaledToNearest(room.width, proportion.down, proportion.across)};
    if (content.height > room.height) {
        content = {std::min(room.width, ScaledToNearest(room.height, proportion.across, proportion.down)), room.height};
    }
    return Centre(room, content);
}

Rect Centre(Size room, Size content) {
    return {(room.width - content.width) / 2, (room.height - content.height) / 2, content.width, content.height};
}

int ScaledToNearest(int value, int numerator, int denominator) {
    return (2 * value * numerator + denominator) / (2 * denominator);
}

PixelScale IntegerPixelScale(AspectChoice aspect, Size picture, Size drawable) {
    // A picture pixel's width to height as shown.
    const Proportion shown = PictureProportion(aspect);
    const int pixelAcross = shown.across * picture.height;
    const int pixelDown = shown.down * picture.width;
    // The tallest scale first, each with the width nearest the pixel's shape;
    // the first whose width fits too is the largest picture of that shape.
    for (int down = drawable.height / picture.height; down >= 1; --down) {
        const int across = std::max(1, ScaledToNearest(down, pixelAcross, pixelDown));
        if (across * picture.width <= drawable.width) {
            return {across, down};
        }
    }
    return {0, 0};
}
