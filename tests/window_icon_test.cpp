#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "platform/window/window_icon.h"

namespace {

// The face is painted all over: none of the sheet's black background shows,
// and its shading takes many of the sepia ramp's colours.
TEST(WindowIcon, IsThePaintedFaceNotTheBackground) {
    const WindowIconPixels pixels = PortraitFaceIcon();
    std::set<std::tuple<int, int, int>> colours;
    for (std::size_t i = 0; i < pixels.size(); i += 3) {
        const int red = pixels[i];
        const int green = pixels[i + 1];
        const int blue = pixels[i + 2];
        ASSERT_GT(red + green + blue, 0) << "black at pixel " << i / 3;
        // Sepia: red over green over blue.
        ASSERT_GE(red, green) << "pixel " << i / 3;
        ASSERT_GE(green, blue) << "pixel " << i / 3;
        colours.insert({red, green, blue});
    }
    EXPECT_GE(colours.size(), 40u);
}

}  // namespace
