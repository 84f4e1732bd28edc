// Where the picture goes in a display area: the largest rectangle of the
// picture's shape, centred, the rest left as bars, or the largest whole
// number of screen pixels per picture pixel. Each front end measures in its
// own unit: the window in drawable pixels, the terminal in cells or pixels.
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

// Width to height in whole numbers.
struct Proportion {
    int across;
    int down;
};

// The picture as it is meant to be seen: 4:3 as a VGA monitor spread the 200
// rows over its height (each pixel 5:6), or 16:10 with square pixels.
Proportion PictureProportion(AspectChoice aspect);

// The largest rectangle of `proportion` inside `room`, each side rounded to
// the nearest unit, centred.
Rect FitProportion(Size room, Proportion proportion);

// `content` in the middle of `room`, an odd leftover pixel going right or down.
Rect Centre(Size room, Size content);

// value * numerator / denominator to the nearest whole number, halves up; for
// values and factors of at least 0.
int ScaledToNearest(int value, int numerator, int denominator);

// The largest picture any front end shows, in times the picture's 320
// pixels across: the window's largest starting scale.
inline constexpr int LargestPictureScale = 16;

// Screen pixels per picture pixel, across and down.
struct PixelScale {
    int across;
    int down;
    friend bool operator==(const PixelScale&, const PixelScale&) = default;
};
// The largest whole-number scale that fits a `picture`-sized picture into
// `drawable` with pixels nearest the shape the aspect gives them (5:6 or
// square at 320 x 200); 0 x 0 where not even 1 x 1 fits.
PixelScale IntegerPixelScale(AspectChoice aspect, Size picture, Size drawable);
