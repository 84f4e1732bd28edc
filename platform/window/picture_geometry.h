// Where the 320 x 200 picture goes in the window. On its monitor a VGA showed
// those 200 rows over the height a 4:3 screen gives 240 square pixels, so
// each pixel was 5:6; with square pixels it is 320 x 200 as stored.
#pragma once

#include "platform/command_line.h"

struct Size {
    int width;
    int height;
};

struct Rect {
    int x;
    int y;
    int width;
    int height;
};

// The picture's shape at scale 1.
Size LogicalPictureSize(AspectChoice aspect);
// The window's first size: `scale` times the logical size, or for scale 0
// the largest whole multiple that fits comfortably on the desktop.
Size StartingWindowSize(AspectChoice aspect, int scale, Size usableDesktop);
// The largest rectangle of the picture's shape inside `drawable`, centred,
// with the rest left as black bars; in drawable pixels, so HiDPI is sharp.
Rect PictureRect(AspectChoice aspect, Size drawable);
