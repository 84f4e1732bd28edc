#include "platform/window/picture_geometry.h"

#include <algorithm>

#include "platform/pc/vga/scan_out.h"

namespace {

// Room left on the desktop for the window's frame and the desktop's panels.
constexpr int DesktopShareNumerator = 3;
constexpr int DesktopShareDenominator = 4;

// Room for a window manager's title bar and borders around the picture, so a
// window as large as the desktop allows still has its title bar on screen.
constexpr Size FrameAllowance{16, 64};

// The largest whole multiple of `logical` inside `room`, at least 1.
int MultipleThatFits(Size logical, Size room) {
    return std::max(1, std::min(room.width / logical.width, room.height / logical.height));
}

}  // namespace

Size LogicalPictureSize(AspectChoice aspect) {
    const Proportion shown = PictureProportion(aspect);
    return {PictureWidth, PictureWidth * shown.down / shown.across};
}

Size StartingWindowSize(AspectChoice aspect, int scale, Size usableDesktop) {
    const Size logical = LogicalPictureSize(aspect);
    if (scale <= 0) {
        scale = MultipleThatFits(logical, {usableDesktop.width * DesktopShareNumerator / DesktopShareDenominator,
                                           usableDesktop.height * DesktopShareNumerator / DesktopShareDenominator});
    } else {
        scale = std::min(scale, MultipleThatFits(logical, {usableDesktop.width - FrameAllowance.width,
                                                           usableDesktop.height - FrameAllowance.height}));
    }
    return {logical.width * scale, logical.height * scale};
}

Rect PictureRect(AspectChoice aspect, Size drawable) {
    return FitProportion(drawable, PictureProportion(aspect));
}

Rect IntegerScaledPictureRect(AspectChoice aspect, Size picture, Size drawable) {
    const PixelScale scale = IntegerPixelScale(aspect, picture, drawable);
    if (scale.across == 0) {
        return PictureRect(aspect, drawable);
    }
    return Centre(drawable, {scale.across * picture.width, scale.down * picture.height});
}
