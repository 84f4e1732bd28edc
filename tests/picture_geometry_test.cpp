#include <gtest/gtest.h>

#include "platform/window/picture_geometry.h"

namespace {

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
        // A chosen scale is kept even where it overflows the desktop.
        {AspectChoice::Monitor, 5, {1280, 1024}, {1600, 1200}},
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
        EXPECT_EQ(size.width, c.expected.width) << c.scale << " on " << c.desktop.width << "x" << c.desktop.height;
        EXPECT_EQ(size.height, c.expected.height) << c.scale << " on " << c.desktop.width << "x" << c.desktop.height;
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
        const std::string where = std::to_string(c.drawable.width) + "x" + std::to_string(c.drawable.height);
        EXPECT_EQ(r.x, c.expected.x) << where;
        EXPECT_EQ(r.y, c.expected.y) << where;
        EXPECT_EQ(r.width, c.expected.width) << where;
        EXPECT_EQ(r.height, c.expected.height) << where;
        EXPECT_LE(r.x + r.width, c.drawable.width) << where;
        EXPECT_LE(r.y + r.height, c.drawable.height) << where;
    }
}

}  // namespace
