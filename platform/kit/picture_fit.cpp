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
