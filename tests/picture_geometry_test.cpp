#include <gtest/gtest.h>

#include <string>

#include "platform/window/picture_geometry.h"

namespace {

std::string Named(Size size) { return std::to_string(size.width) + "x" + std::to_string(size.height); }

TEST(PictureGeometry, LogicalSizeIsTheMonitorsFourByThreeOrTheStoredPixels) {
    EXPECT_EQ(LogicalPictureSize(AspectChoice::Monitor).width, 320);
    EXPECT_EQ(LogicalPictureSize(AspectChoice::Monitor).height, 240);
    EXPECT_EQ(LogicalPictureSize(AspectChoice::Square).width, 320);
    EXPECT_EQ(LogicalPictureSize(AspectChoice::Square).height, 200);
}

TEST(PictureGeometry, StartingWindowSize) {
    struct Case {
        AspectChoice aspect;
        int scale;
        Size desktop;
        Size expected;
    };
    const Case cases[] = {
        {AspectChoice::Monitor, 2, {1920, 1080}, {640, 480}},
        {AspectChoice::Square, 3, {1920, 1080}, {960, 600}},
        // A chosen scale too large for the desktop, frame and all, comes
        // down to the largest that fits.
        {AspectChoice::Monitor, 5, {1280, 1024}, {960, 720}},
        {AspectChoice::Monitor, 16, {1920, 1080}, {1280, 960}},
        {AspectChoice::Square, 16, {3840, 2160}, {3200, 2000}},
        {AspectChoice::Monitor, 4, {1280, 1024}, {960, 720}},
        {AspectChoice::Monitor, 4, {1296, 1024}, {1280, 960}},
        {AspectChoice::Monitor, 3, {300, 200}, {320, 240}},
        // Scale 0: the largest multiple within three quarters of the desktop.
        {AspectChoice::Monitor, 0, {1920, 1050}, {960, 720}},
        {AspectChoice::Monitor, 0, {3840, 2100}, {1920, 1440}},
        {AspectChoice::Square, 0, {1920, 1050}, {960, 600}},
        {AspectChoice::Monitor, 0, {1280, 1024}, {960, 720}},
        // A desktop too small for even one: still scale 1.
        {AspectChoice::Monitor, 0, {300, 200}, {320, 240}},
    };
    for (const Case& c : cases) {
        const Size size = StartingWindowSize(c.aspect, c.scale, c.desktop);
        EXPECT_EQ(size.width, c.expected.width) << c.scale << " on " << Named(c.desktop);
        EXPECT_EQ(size.height, c.expected.height) << c.scale << " on " << Named(c.desktop);
    }
}

TEST(PictureGeometry, PictureKeepsItsShapeCentredBetweenBars) {
    struct Case {
        AspectChoice aspect;
        Size drawable;
        Rect expected;
    };
    const Case cases[] = {
        {AspectChoice::Monitor, {640, 480}, {0, 0, 640, 480}},
        {AspectChoice::Square, {640, 400}, {0, 0, 640, 400}},
        // HiDPI: twice the pixels of a 640 x 480 window, all of them used.
        {AspectChoice::Monitor, {1280, 960}, {0, 0, 1280, 960}},
        // Too wide: bars left and right.
        {AspectChoice::Monitor, {1920, 1080}, {240, 0, 1440, 1080}},
        {AspectChoice::Square, {1920, 1080}, {96, 0, 1728, 1080}},
        // Too tall: bars above and below.
        {AspectChoice::Monitor, {800, 1000}, {0, 200, 800, 600}},
        {AspectChoice::Square, {640, 480}, {0, 40, 640, 400}},
        // Odd sizes round to the nearest pixel and stay inside.
        {AspectChoice::Monitor, {1001, 751}, {0, 0, 1001, 751}},
        {AspectChoice::Monitor, {333, 1000}, {0, 375, 333, 250}},
        {AspectChoice::Square, {1, 1}, {0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        const Rect r = PictureRect(c.aspect, c.drawable);
        const std::string where = Named(c.drawable);
        EXPECT_EQ(r.x, c.expected.x) << where;
        EXPECT_EQ(r.y, c.expected.y) << where;
        EXPECT_EQ(r.width, c.expected.width) << where;
        EXPECT_EQ(r.height, c.expected.height) << where;
        EXPECT_LE(r.x + r.width, c.drawable.width) << where;
        EXPECT_LE(r.y + r.height, c.drawable.height) << where;
    }
}

// Whole screen pixels per picture pixel: the largest scale that fits, with
// pixels nearest 5:6 on the monitor and square otherwise.
TEST(PictureGeometry, IntegerScaleGivesEveryPixelWholeScreenPixels) {
    struct Case {
        AspectChoice aspect;
        Size picture;
        Size drawable;
        PixelScale scale;
        Rect expected;
    };
    constexpr Size Graphics{320, 200};
    constexpr Size Text{720, 400};
    const Case cases[] = {
        // 1080p: 4 x 5 is the nearest to 5:6 that fits five rows of 200.
        {AspectChoice::Monitor, Graphics, {1920, 1080}, {4, 5}, {320, 40, 1280, 1000}},
        {AspectChoice::Square, Graphics, {1920, 1080}, {5, 5}, {160, 40, 1600, 1000}},
        // 1440p and 4K.
        {AspectChoice::Monitor, Graphics, {2560, 1440}, {6, 7}, {320, 20, 1920, 1400}},
        {AspectChoice::Square, Graphics, {2560, 1440}, {7, 7}, {160, 20, 2240, 1400}},
        {AspectChoice::Monitor, Graphics, {3840, 2160}, {8, 10}, {640, 80, 2560, 2000}},
        // Exactly 5:6 where the height allows six rows a pixel.
        {AspectChoice::Monitor, Graphics, {1600, 1200}, {5, 6}, {0, 0, 1600, 1200}},
        // The window at --scale 3: three rows a pixel, never 3 and 4 in turn.
        {AspectChoice::Monitor, Graphics, {960, 720}, {3, 3}, {0, 60, 960, 600}},
        // Narrow: the width decides, and the height follows the shape.
        {AspectChoice::Monitor, Graphics, {1000, 1400}, {3, 4}, {20, 300, 960, 800}},
        {AspectChoice::Square, Graphics, {700, 2000}, {2, 2}, {30, 800, 640, 400}},
        {AspectChoice::Monitor, Graphics, {320, 200}, {1, 1}, {0, 0, 320, 200}},
        // Smaller than the picture: scaled down to fit as without the option.
        {AspectChoice::Monitor, Graphics, {319, 1000}, {0, 0}, {0, 380, 319, 239}},
        {AspectChoice::Square, Graphics, {640, 199}, {0, 0}, {161, 0, 318, 199}},
        // Text mode's 720 x 400: whole pixels nearest the 20:27 (monitor) or
        // 8:9 (square) that the same rectangle gives them.
        {AspectChoice::Monitor, Text, {1920, 1080}, {1, 2}, {600, 140, 720, 800}},
        {AspectChoice::Monitor, Text, {3840, 2160}, {4, 5}, {480, 80, 2880, 2000}},
        {AspectChoice::Square, Text, {2560, 1440}, {3, 3}, {200, 120, 2160, 1200}},
        {AspectChoice::Monitor, Text, {719, 1000}, {0, 0}, {0, 230, 719, 539}},
    };
    for (const Case& c : cases) {
        const std::string where = Named(c.picture) + " in " + Named(c.drawable);
        const PixelScale scale = IntegerPixelScale(c.aspect, c.picture, c.drawable);
        EXPECT_EQ(scale.across, c.scale.across) << where;
        EXPECT_EQ(scale.down, c.scale.down) << where;
        const Rect r = IntegerScaledPictureRect(c.aspect, c.picture, c.drawable);
        EXPECT_EQ(r.x, c.expected.x) << where;
        EXPECT_EQ(r.y, c.expected.y) << where;
        EXPECT_EQ(r.width, c.expected.width) << where;
        EXPECT_EQ(r.height, c.expected.height) << where;
    }
}

}  // namespace
