// The desktop icons as the build makes them from the committed artwork: the
// small ones drawn in flat, contrasting shapes rather than a blurred crop,
// the large ones painted at their size rather than enlarged.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/picture_file.h"

namespace {

std::unique_ptr<Picture> Icon(int size) {
    return ReadPicture(std::string(PORTRAIT_ICON_DIR) + "/" + std::to_string(size) + "x" + std::to_string(size) +
                       "/portrait.png");
}

double Luminance(const Picture& icon, int x, int y) {
    const std::uint8_t* rgb = &icon.rgb[static_cast<std::size_t>(3 * (y * icon.width + x))];
    return 0.299 * rgb[0] + 0.587 * rgb[1] + 0.114 * rgb[2];
}

// The mean luminance over a part of the icon given in fractions of its side.
double MeanOver(const Picture& icon, double left, double top, double right, double bottom) {
    double sum = 0;
    int count = 0;
    for (int y = static_cast<int>(top * icon.height); y < static_cast<int>(bottom * icon.height); ++y) {
        for (int x = static_cast<int>(left * icon.width); x < static_cast<int>(right * icon.width); ++x) {
            sum += Luminance(icon, x, y);
            ++count;
        }
    }
    return sum / count;
}

// The share of pixels the same colour as the one to their right: high in
// flat areas and in an enlargement, low in a picture with detail at every
// pixel.
double SameAsNextShare(const Picture& icon) {
    int same = 0, pairs = 0;
    for (int y = 0; y < icon.height; ++y) {
        for (int x = 0; x + 1 < icon.width; ++x) {
            const std::size_t at = static_cast<std::size_t>(3 * (y * icon.width + x));
            same += icon.rgb[at] == icon.rgb[at + 3] && icon.rgb[at + 1] == icon.rgb[at + 4] &&
                            icon.rgb[at + 2] == icon.rgb[at + 5]
                        ? 1
                        : 0;
            ++pairs;
        }
    }
    return static_cast<double>(same) / pairs;
}

TEST(DesktopIcon, SmallSizesAreDrawnInFlatShapesWithTheBeardLightUnderTheDarkCap) {
    for (int size : {16, 22, 24, 32}) {
        const auto icon = Icon(size);
        ASSERT_TRUE(icon) << size;
        ASSERT_EQ(icon->width, size);
        EXPECT_GE(SameAsNextShare(*icon), 0.5) << size << ": areas of one colour, not a blur";
        const double beard = MeanOver(*icon, 0.38, 0.62, 0.62, 0.8);
        const double cap = MeanOver(*icon, 0.38, 0.08, 0.62, 0.22);
        EXPECT_GE(beard - cap, 90) << size << ": beard " << beard << ", cap " << cap;
    }
}

TEST(DesktopIcon, LargeSizesHaveDetailAtEveryPixel) {
    for (int size : {128, 256}) {
        const auto icon = Icon(size);
        ASSERT_TRUE(icon) << size;
        ASSERT_EQ(icon->width, size);
        EXPECT_LE(SameAsNextShare(*icon), 0.3) << size << ": not the sheet's crop enlarged";
    }
}

}  // namespace
