// Where the picture goes in the window. On its monitor a VGA showed the 200
// rows of its 320 x 200 mode over the height a 4:3 screen gives 240 square
// pixels, so each pixel was 5:6; with square pixels it is 320 x 200 as
// stored. The window keeps that shape whatever the mode: text mode's 720 x 400
// picture fills the same rectangle.
#pragma once

#include "platform/command_line.h"
#include "platform/kit/picture_fit.h"

// The picture's shape at scale 1.
Size LogicalPictureSize(AspectChoice aspect);
// The window's first size: `scale` times the logical size, or for scale 0
// the largest whole multiple that fits comfortably on the desktop. A scale
// too large for the desktop is brought down to the largest that fits, frame
// and all.
Size StartingWindowSize(AspectChoice aspect, int scale, Size usableDesktop);
// The largest rectangle of the picture's shape inside `drawable`, centred,
// with the rest left as black bars; in drawable pixels, so HiDPI is sharp.
Rect PictureRect(AspectChoice aspect, Size drawable);

// The picture at IntegerPixelScale, centred; where that is 0 x 0, PictureRect.
Rect IntegerScaledPictureRect(AspectChoice aspect, Size picture, Size drawable);
