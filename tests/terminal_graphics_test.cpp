// The graphics modes: where the picture goes in pixels, and the bytes that
// bring a kitty graphics or sixel terminal from one picture to the next,
// played into a model terminal and checked pixel by pixel.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>

#include "graphics_terminal.h"
#include "picture_file.h"
#include "platform/terminal/graphics_screen.h"
#include "platform/terminal/pixel_layout.h"

namespace {

// The picture's pixels at whole numbers of the terminal's pixels, across and
// down nearest the shape the aspect gives them, as the window's
// --integer-scale has them; centred to the cell, the last row left clear.
TEST(FitPixels, WholeScalesOnEachAxisNearestTheAspectThatLeaveTheLastRowClear) {
    constexpr Size Graphics{320, 200};
    constexpr Size Text{720, 400};
    struct Case {
        TerminalSize terminal;
        CellPixels cell;
        AspectChoice aspect;
        Size picture;
        PixelLayout expected;
    };
    const Case cases[] = {
        // 1600 x 1000 pixels above the last row: 4 x 5 is the nearest to 5:6
        // with five rows a pixel (1280 x 1000, 160 pixels in is cell 20);
        // square pixels fill it at 5 x 5.
        {{200, 51}, {8, 20}, AspectChoice::Monitor, Graphics, {{4, 5}, 20, 0, {8, 20}}},
        {{200, 51}, {8, 20}, AspectChoice::Square, Graphics, {{5, 5}, 0, 0, {8, 20}}},
        // 3000 x 1980: 8 x 9 (2560 x 1800) on the monitor, 9 x 9 square.
        {{300, 100}, {10, 20}, AspectChoice::Monitor, Graphics, {{8, 9}, 22, 4, {10, 20}}},
        {{300, 100}, {10, 20}, AspectChoice::Square, Graphics, {{9, 9}, 6, 4, {10, 20}}},
        // 1000 x 1980, narrow: the width decides, the height follows the
        // shape (3 x 4, 960 x 800, or 3 x 3 square), centred down the middle.
        {{100, 100}, {10, 20}, AspectChoice::Monitor, Graphics, {{3, 4}, 2, 29, {10, 20}}},
        {{100, 100}, {10, 20}, AspectChoice::Square, Graphics, {{3, 3}, 2, 34, {10, 20}}},
        // 840 x 585: two rows a pixel is nearer 5:6 with two across than one.
        {{120, 40}, {7, 15}, AspectChoice::Monitor, Graphics, {{2, 2}, 14, 6, {7, 15}}},
        // Exactly 320 x 200 pixels above the last row.
        {{32, 11}, {10, 20}, AspectChoice::Monitor, Graphics, {{1, 1}, 0, 0, {10, 20}}},
        // A terminal that claims 65535 x 65535 pixels: no larger than the
        // largest window, 5120 x 3840 (16 x 19, 5120 x 3800).
        {{1000, 400}, {65, 163}, AspectChoice::Monitor, Graphics, {{16, 19}, 0, 0, {65, 163}}},
        // Too few pixels, no row but the last, or a terminal that does not say.
        {{31, 11}, {10, 20}, AspectChoice::Monitor, Graphics, {}},
        {{31, 11}, {10, 20}, AspectChoice::Square, Graphics, {}},
        {{300, 1}, {10, 20}, AspectChoice::Monitor, Graphics, {}},
        {{160, 50}, {0, 0}, AspectChoice::Monitor, Graphics, {}},
        // Text mode's 720 x 400 over the same rectangle: its pixels are 20:27
        // on the monitor (3 x 4, 2160 x 1600) and 8:9 square (4 x 4).
        {{300, 100}, {10, 20}, AspectChoice::Monitor, Text, {{3, 4}, 42, 9, {10, 20}}},
        {{300, 100}, {10, 20}, AspectChoice::Square, Text, {{4, 4}, 6, 9, {10, 20}}},
        {{120, 40}, {7, 15}, AspectChoice::Monitor, Text, {{1, 1}, 8, 6, {7, 15}}},
        {{100, 40}, {7, 15}, AspectChoice::Monitor, Text, {}},
    };
    for (const Case& c : cases) {
        const PixelLayout got = FitPixels(c.terminal, c.cell, c.aspect, c.picture);
        EXPECT_EQ(got, c.expected) << c.picture.width << "x" << c.picture.height << " in " << c.terminal.columns
                                   << "x" << c.terminal.rows << " cells of " << c.cell.width << "x" << c.cell.height
                                   << (c.aspect == AspectChoice::Monitor ? ", monitor" : ", square") << ": got "
                                   << got.scale.across << "x" << got.scale.down << " at cell " << got.left << ","
                                   << got.top;
    }
}

const Picture& Committed(const char* name) {
    static std::map<std::string, std::unique_ptr<Picture>> pictures;
    auto& picture = pictures[name];
    if (!picture) {
        picture = ReadPicture(std::string(PORTRAIT_SOURCE_DIR "/docs/") + name);
    }
    return *picture;
}

class GraphicsScreenTest : public ::testing::TestWithParam<PixelMode> {
protected:
    // 1120 x 885 pixels above the last row: 3 x 4, so a mix-up of the axes
    // shows, and a scaled pixel's edge is seldom a cell's.
    static constexpr TerminalSize Size{160, 60};
    static constexpr CellPixels Cell{7, 15};
    const PixelLayout layout = FitPixels(Size, Cell, AspectChoice::Monitor);

    void SetUp() override {
        ASSERT_TRUE(layout.Fits());
        ASSERT_NE(layout.scale.across, layout.scale.down);
        ASSERT_NE(&Committed("opening.png"), nullptr);
    }

    // Empty when the terminal shows `picture` at the layout's scale on each
    // axis and black around it; sixel colours may be off by the percent
    // rounding.
    std::string Mismatch(const GraphicsTerminal& terminal, const Picture& picture) const {
        if (!terminal.Unknown().empty()) {
            return "not understood: " + terminal.Unknown().front();
        }
        const int tolerance = GetParam() == PixelMode::Sixels ? 2 : 0;
        const int left = layout.left * Cell.width, top = layout.top * Cell.height;
        for (int y = 0; y < Size.rows * Cell.height; ++y) {
            for (int x = 0; x < Size.columns * Cell.width; ++x) {
                const int px = (x - left) / layout.scale.across, py = (y - top) / layout.scale.down;
                const bool inside = x >= left && y >= top && px < PictureWidth && py < PictureHeight;
                const std::uint8_t* want = &picture.rgb[3 * (py * PictureWidth + px)];
                const std::uint32_t got = terminal.At(x, y);
                for (int c = 0; c < 3; ++c) {
                    const int expected = inside ? want[c] : 0;
                    if (std::abs(static_cast<int>(got >> (16 - 8 * c) & 0xFF) - expected) > tolerance) {
                        return "pixel " + std::to_string(x) + "," + std::to_string(y) + (inside ? "" : " (margin)");
                    }
                }
            }
        }
        return "";
    }
};

TEST_P(GraphicsScreenTest, TheWholePictureFirstThenOnlyTheChange) {
    GraphicsScreen screen(GetParam());
    GraphicsTerminal terminal(Size, Cell);
    const Picture& opening = Committed("opening.png");
    const Picture& frame3 = Committed("frame3.png");

    const std::string first = screen.Update(opening, layout);
    terminal.Apply(first);
    EXPECT_EQ(Mismatch(terminal, opening), "");
    EXPECT_EQ(screen.Update(opening, layout), "") << "the same picture again costs nothing";

    const std::string change = screen.Update(frame3, layout);
    terminal.Apply(change);
    EXPECT_EQ(Mismatch(terminal, frame3), "");
    EXPECT_LT(change.size() * 3, first.size()) << "the animation's part of the picture, not all of it";

    terminal.Apply(screen.Update(opening, layout));
    EXPECT_EQ(Mismatch(terminal, opening), "") << "back to the opening picture";
    if (GetParam() == PixelMode::KittyGraphics) {
        EXPECT_EQ(terminal.KittyImages(), 1u) << "the change's image is gone with the change";
    }
}

TEST_P(GraphicsScreenTest, ForgetAndANewLayoutSendTheWholePictureAgain) {
    GraphicsScreen screen(GetParam());
    const Picture& opening = Committed("opening.png");
    const std::size_t whole = screen.Update(opening, layout).size();
    screen.Forget();
    EXPECT_EQ(screen.Update(opening, layout).size(), whole);

    PixelLayout moved = layout;
    moved.left += 1;
    GraphicsTerminal terminal(Size, Cell);
    terminal.Apply(screen.Update(Committed("frame3.png"), moved));
    EXPECT_TRUE(terminal.Unknown().empty());
    EXPECT_EQ(terminal.At(moved.left * Cell.width - 1, moved.top * Cell.height + 100), 0u) << "cleared to black";
}

INSTANTIATE_TEST_SUITE_P(Modes, GraphicsScreenTest, ::testing::Values(PixelMode::KittyGraphics, PixelMode::Sixels),
                         [](const auto& param) {
                             return param.param == PixelMode::KittyGraphics ? "Kitty" : "Sixel";
                         });

}  // namespace
