// What the terminal front end makes of what a terminal says of itself, on
// a pseudo-terminal played by the test: a size in pixels past any screen.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "pty_terminal.h"
#include "run_portrait.h"

namespace {

using namespace std::chrono_literals;

const std::string KeyboardQuery = "\x1b[?u\x1b[c";
const std::string LegacyAnswer = "\x1b[?62;22c";

struct ImageSize {
    long width = 0;
    long height = 0;
};

// The size of the first image: a kitty command's s= and v=, or a sixel
// image's raster attributes.
std::optional<ImageSize> FirstImage(const std::string& out) {
    static const std::regex Kitty("\x1b_Ga=T[^;]*,s=([0-9]+),v=([0-9]+)");
    static const std::regex Sixel("\x1bP0;1;0q\"1;1;([0-9]+);([0-9]+)");
    std::smatch found;
    if (std::regex_search(out, found, Kitty) || std::regex_search(out, found, Sixel)) {
        return ImageSize{std::stol(found[1]), std::stol(found[2])};
    }
    return std::nullopt;
}

// A terminal that claims 1000 x 400 cells at 65535 x 65535 pixels: the
// picture is drawn no larger than the largest window shows it (16 times,
// 5120 x 3840), and Esc ends the program as usual.
class HugePixels : public ::testing::TestWithParam<std::string> {};

TEST_P(HugePixels, DrawTheLargestPictureThatServesAndEndNormally) {
    PtyTerminal terminal({PORTRAIT_BINARY, "--terminal", "--pixels", GetParam()}, {"COLORTERM=truecolor"}, 1000,
                         400, 65535, 65535);
    ASSERT_TRUE(terminal.Started());
    ASSERT_TRUE(terminal.ReadUntilContains(KeyboardQuery, 20s)) << terminal.Output();
    terminal.Type(LegacyAnswer);
    ASSERT_TRUE(terminal.ReadUntil([](const std::string& out) { return FirstImage(out).has_value(); }, 60s))
        << "no picture; the program: " << terminal.NextChange(10s);
    const ImageSize image = *FirstImage(terminal.Output());
    EXPECT_GE(image.width, 320 * 15);
    EXPECT_LE(image.width, 320 * 16);
    EXPECT_LE(image.height, 240 * 16);
    ASSERT_TRUE(terminal.Type("\x1b"));
    EXPECT_EQ(terminal.NextChange(60s), (ProcessChange{ProcessChange::Kind::Exited, 0}));
}

INSTANTIATE_TEST_SUITE_P(TerminalOnPty, HugePixels, ::testing::Values("kitty", "sixel"));

}  // namespace
