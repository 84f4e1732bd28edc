#include "platform/window/picture_geometry.h"

#include <algorithm>

#include "platform/pc/scan_out.h"

namespace {

// Room left on the desktop for the window's frame and the desktop's panels.
constexpr int DesktopShareNumerator = 3;
constexpr int DesktopShareDenominator = 4;

// The 4:3 monitor: 320 columns over the width, 240 square pixels of height.
constexpr int MonitorHeight = PictureWidth * 3 / 4;

}  // namespace

Size LogicalPictureSize(AspectChoice aspect) {
    return {PictureWidth, aspect == AspectChoice::Monitor ? MonitorHeight : PictureHeight};
}

Size StartingWindowSize(AspectChoice aspect, int scale, Size usableDesktop) {
    const Size logical = LogicalPictureSize(aspect);
    if (scale <= 0) {
        const int fitsAcross = usableDesktop.width * DesktopShareNumerator / DesktopShareDenominator / logical.width;
        const int fitsDown = usableDesktop.height * DesktopShareNumerator / DesktopShareDenominator / logical.height;
        scale = std::max(1, std::min(fitsAcross, fitsDown));
    }
    return {logical.width * scale, logical.height * scale};
}

Rect PictureRect(AspectChoice aspect, Size drawable) {
    const Size logical = LogicalPictureSize(aspect);
    // Rounded to the nearest pixel; the side that does not limit fills.
    int width = drawable.width;
    int height = (drawable.width * logical.height * 2 + logical.width) / (logical.width * 2);
    if (height > drawable.height) {
        height = drawable.height;
        width = (drawable.height * logical.width * 2 + logical.height) / (logical.height * 2);
    }
    return {(drawable.width - width) / 2, (drawable.height - height) / 2, width, height};
}
