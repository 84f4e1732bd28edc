// The terminal's colour table set to the picture's colours: the portrait's
// own colours where they fit, tones that serve it where they do not, and
// each colour drawn with the entry nearest it.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "picture_file.h"
#include "platform/terminal/terminal_palette.h"

namespace {

std::uint32_t PixelAt(const Picture& picture, std::size_t i) {
    return static_cast<std::uint32_t>(picture.rgb[3 * i]) << 16 |
           static_cast<std::uint32_t>(picture.rgb[3 * i + 1]) << 8 | picture.rgb[3 * i + 2];
}

// Mean ΔE between each pixel and the entry it is drawn with.
double MeanError(const Picture& picture, TerminalPalette& palette, int first) {
    double sum = 0;
    const std::size_t pixels = static_cast<std::size_t>(picture.width * picture.height);
    for (std::size_t i = 0; i < pixels; ++i) {
        const std::uint32_t shown = palette.Colours()[palette.Nearest(PixelAt(picture, i)) - static_cast<unsigned>(first)];
        sum += std::sqrt(SquaredDistance(LabFromPacked(PixelAt(picture, i)), LabFromPacked(shown)));
    }
    return sum / static_cast<double>(pixels);
}

TEST(TerminalPalette, TakesThePicturesOwnColoursWhereTheyFitWithBlackFirst) {
    const auto picture = ReadPicture(PORTRAIT_SOURCE_DIR "/docs/opening.png");
    ASSERT_TRUE(picture);
    std::set<std::uint32_t> colours;
    for (std::size_t i = 0; i < static_cast<std::size_t>(picture->width * picture->height); ++i) {
        colours.insert(PixelAt(*picture, i));
    }
    colours.insert(0);
    ASSERT_LE(colours.size(), 240u) << "the portrait's colours fit entries 16-255";
    TerminalPalette palette(16, 240);
    EXPECT_TRUE(palette.Choose(*picture));
    EXPECT_EQ(std::set<std::uint32_t>(palette.Colours().begin(), palette.Colours().end()), colours);
    EXPECT_EQ(palette.Colours().front(), 0u);
    EXPECT_EQ(MeanError(*picture, palette, 16), 0.0) << "every pixel its own colour";
    EXPECT_FALSE(palette.Choose(*picture)) << "the same colours: no new load";
    EXPECT_EQ(palette.Load().substr(0, 21), "\x1B]4;16;rgb:00/00/00;1");
    EXPECT_EQ(palette.Load().substr(palette.Load().size() - 2), "\x1B\\");
}

// Sixteen entries for the portrait's sepia: the tones leave a small error,
// where the standard sixteen colours leave the picture unrecognisable.
TEST(TerminalPalette, SixteenTonesServeThePicture) {
    const auto picture = ReadPicture(PORTRAIT_SOURCE_DIR "/docs/opening.png");
    ASSERT_TRUE(picture);
    TerminalPalette palette(0, 16);
    palette.Choose(*picture);
    ASSERT_EQ(palette.Colours().size(), 16u);
    EXPECT_EQ(palette.Colours().front(), 0u);
    EXPECT_LT(MeanError(*picture, palette, 0), 3.0);
    EXPECT_TRUE(palette.Choose(Picture{})) << "an all-black picture is a change";
    EXPECT_EQ(palette.Colours(), std::vector<std::uint32_t>{0});
    EXPECT_EQ(palette.Nearest(0x102030), 0u);
}

}  // namespace
