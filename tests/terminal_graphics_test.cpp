// The graphics modes: where the picture goes in pixels, and the bytes that
// bring a kitty graphics or sixel terminal from one picture to the next,
// played into a model terminal and checked pixel by pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>

#include "graphics_terminal.h"
#include "picture_file.h"
#include "platform/terminal/graphics_screen.h"
#include "platform/terminal/pixel_layout.h"

namespace {

// Where the picture goes: by default the largest 4:3 rectangle (at 320 x 200
// each pixel 5:6), with --integer-scale or square pixels whole numbers of
// the terminal's pixels across and down nearest the aspect's shape, as the
// window has them; centred to the cell, the last row left clear.
TEST(FitPixels, TheMonitorsShapeOrWholeScalesThatLeaveTheLastRowClear) {
    constexpr Size Graphics{320, 200};
    constexpr Size Text{720, 400};
    struct Case {
        TerminalSize terminal;
        CellPixels cell;
        AspectChoice aspect;
        bool wholePixels;
        Size picture;
        PixelLayout expected;
    };
    // A whole scale of across x down screen pixels, at cell (left, top).
    const auto whole = [](int across, int down, Size picture, int left, int top, CellPixels cell) {
        return PixelLayout{across * picture.width, down * picture.height, left, top, cell};
    };
    const Case cases[] = {
        // 1600 x 1000 pixels above the last row: 1333 x 1000 at 4:3, 133
        // pixels in (cell 16). Whole: 4 x 5 is the nearest to 5:6 with five
        // rows a pixel (1280 x 1000, 160 pixels in is cell 20); square
        // pixels fill it at 5 x 5, whatever --integer-scale says.
        {{200, 51}, {8, 20}, AspectChoice::Monitor, false, Graphics, {1333, 1000, 16, 0, {8, 20}}},
        {{200, 51}, {8, 20}, AspectChoice::Monitor, true, Graphics, whole(4, 5, Graphics, 20, 0, {8, 20})},
        {{200, 51}, {8, 20}, AspectChoice::Square, false, Graphics, whole(5, 5, Graphics, 0, 0, {8, 20})},
        {{200, 51}, {8, 20}, AspectChoice::Square, true, Graphics, whole(5, 5, Graphics, 0, 0, {8, 20})},
        // 3000 x 1980: 2640 x 1980 at 4:3; 8 x 9 (2560 x 1800) whole, 9 x 9 square.
        {{300, 100}, {10, 20}, AspectChoice::Monitor, false, Graphics, {2640, 1980, 18, 0, {10, 20}}},
        {{300, 100}, {10, 20}, AspectChoice::Monitor, true, Graphics, whole(8, 9, Graphics, 22, 4, {10, 20})},
        {{300, 100}, {10, 20}, AspectChoice::Square, false, Graphics, whole(9, 9, Graphics, 6, 4, {10, 20})},
        // 1000 x 1980, narrow: the width decides, the height follows the
        // shape (750 at 4:3; whole 3 x 4, 960 x 800, or 3 x 3 square),
        // centred down the middle.
        {{100, 100}, {10, 20}, AspectChoice::Monitor, false, Graphics, {1000, 750, 0, 30, {10, 20}}},
        {{100, 100}, {10, 20}, AspectChoice::Monitor, true, Graphics, whole(3, 4, Graphics, 2, 29, {10, 20})},
        {{100, 100}, {10, 20}, AspectChoice::Square, false, Graphics, whole(3, 3, Graphics, 2, 34, {10, 20})},
        // 840 x 585: 780 x 585 at 4:3; whole, two rows a pixel is nearer
        // 5:6 with two across than one.
        {{120, 40}, {7, 15}, AspectChoice::Monitor, false, Graphics, {780, 585, 4, 0, {7, 15}}},
        {{120, 40}, {7, 15}, AspectChoice::Monitor, true, Graphics, whole(2, 2, Graphics, 14, 6, {7, 15})},
        // Exactly 320 x 200 pixels above the last row: 4:3 would shrink the
        // picture, so its pixels stay whole at 1 x 1.
        {{32, 11}, {10, 20}, AspectChoice::Monitor, false, Graphics, whole(1, 1, Graphics, 0, 0, {10, 20})},
        // A terminal that claims 65535 x 65535 pixels: no larger than the
        // largest window, 5120 x 3840 (whole: 16 x 19, 5120 x 3800).
        {{1000, 400}, {65, 163}, AspectChoice::Monitor, false, Graphics, {5120, 3840, 0, 0, {65, 163}}},
        {{1000, 400}, {65, 163}, AspectChoice::Monitor, true, Graphics, whole(16, 19, Graphics, 0, 0, {65, 163})},
        // Too few pixels, no row but the last, or a terminal that does not say.
        {{31, 11}, {10, 20}, AspectChoice::Monitor, false, Graphics, {}},
        {{31, 11}, {10, 20}, AspectChoice::Square, false, Graphics, {}},
        {{300, 1}, {10, 20}, AspectChoice::Monitor, false, Graphics, {}},
        {{160, 50}, {0, 0}, AspectChoice::Monitor, false, Graphics, {}},
        // Text mode's 720 x 400 over the same rectangle: its pixels are 20:27
        // on the monitor (whole 3 x 4, 2160 x 1600) and 8:9 square (4 x 4).
        {{300, 100}, {10, 20}, AspectChoice::Monitor, false, Text, {2640, 1980, 18, 0, {10, 20}}},
        {{300, 100}, {10, 20}, AspectChoice::Monitor, true, Text, whole(3, 4, Text, 42, 9, {10, 20})},
        {{300, 100}, {10, 20}, AspectChoice::Square, false, Text, whole(4, 4, Text, 6, 9, {10, 20})},
        {{120, 40}, {7, 15}, AspectChoice::Monitor, true, Text, whole(1, 1, Text, 8, 6, {7, 15})},
        {{100, 40}, {7, 15}, AspectChoice::Monitor, false, Text, {}},
    };
    for (const Case& c : cases) {
        const PixelLayout got = FitPixels(c.terminal, c.cell, c.aspect, c.picture, c.wholePixels);
        EXPECT_EQ(got, c.expected) << c.picture.width << "x" << c.picture.height << " in " << c.terminal.columns
                                   << "x" << c.terminal.rows << " cells of " << c.cell.width << "x" << c.cell.height
                                   << (c.aspect == AspectChoice::Monitor ? ", monitor" : ", square")
                                   << (c.wholePixels ? ", whole pixels" : "") << ": got " << got.width << "x"
                                   << got.height << " at cell " << got.left << "," << got.top;
    }
}

// Fitted to 4:3, each picture pixel's columns and rows are whole screen
// pixels of two neighbouring sizes, and a rectangle of the picture maps to
// the screen pixels that show it.
TEST(ScaledRect, FittedPixelsAreOfTwoNeighbouringSizes) {
    for (const Size shown : {Size{1333, 1000}, Size{780, 585}, Size{2640, 1980}, Size{960, 800}}) {
        int smallest = shown.width, largest = 0;
        for (int x = 0; x < PictureWidth; ++x) {
            const int width = ScaledRect({x, 0, 1, 1}, {PictureWidth, PictureHeight}, shown).width;
            smallest = std::min(smallest, width);
            largest = std::max(largest, width);
        }
        EXPECT_EQ(smallest, shown.width / PictureWidth) << shown.width;
        EXPECT_LE(largest - smallest, 1) << shown.width;
        EXPECT_EQ(ScaledRect({0, 0, PictureWidth, PictureHeight}, {PictureWidth, PictureHeight}, shown),
                  (PixelRect{0, 0, shown.width, shown.height}));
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
    // 1120 x 885 pixels above the last row: 1120 x 840 at 4:3, so a pixel's
    // columns are 3 or 4 screen pixels and its rows 4 or 5, and its edge is
    // seldom a cell's.
    static constexpr TerminalSize Size{160, 60};
    static constexpr CellPixels Cell{7, 15};
    const PixelLayout layout = FitPixels(Size, Cell, AspectChoice::Monitor);

    void SetUp() override {
        ASSERT_TRUE(layout.Fits());
        ASSERT_NE(layout.width % PictureWidth, 0) << "pixels of two sizes";
        ASSERT_NE(&Committed("opening.png"), nullptr);
    }

    // Empty when every screen pixel shows the picture pixel the layout puts
    // there, and black around it; sixel colours may be off by the percent
    // rounding.
    std::string Mismatch(const GraphicsTerminal& terminal, const Picture& picture) const {
        if (!terminal.Unknown().empty()) {
            return "not understood: " + terminal.Unknown().front();
        }
        const int tolerance = GetParam() == PixelMode::Sixels ? 2 : 0;
        const int left = layout.left * Cell.width, top = layout.top * Cell.height;
        for (int y = 0; y < Size.rows * Cell.height; ++y) {
            for (int x = 0; x < Size.columns * Cell.width; ++x) {
                const bool inside = x >= left && y >= top && x < left + layout.width && y < top + layout.height;
                const int px = inside ? (x - left) * PictureWidth / layout.width : 0;
                const int py = inside ? (y - top) * PictureHeight / layout.height : 0;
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
