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

TEST(FitPixels, TheLargestWholeScaleThatLeavesTheLastRowClear) {
    struct Case {
        TerminalSize terminal;
        CellPixels cell;
        PixelLayout expected;
    };
    const Case cases[] = {
        // 840 x 585 pixels above the last row: scale 2 (640 x 400), centred
        // to the cell: 100 pixels in is cell 14, 92 down is cell 6.
        {{120, 40}, {7, 15}, {2, 14, 6, {7, 15}}},
        // 3000 x 1980: scale 9.
        {{300, 100}, {10, 20}, {9, 6, 4, {10, 20}}},
        // Exactly 320 x 200 pixels above the last row.
        {{32, 11}, {10, 20}, {1, 0, 0, {10, 20}}},
        // Too few pixels, or a terminal that does not say.
        {{31, 11}, {10, 20}, {}},
        {{160, 50}, {0, 0}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FitPixels(c.terminal, c.cell), c.expected) << c.terminal.columns << "x" << c.terminal.rows;
    }
    // Text mode's 720 x 400 in the 3000 x 1980 pixels: scale 4, 2880 x 1600.
    EXPECT_EQ(FitPixels({300, 100}, {10, 20}, 720, 400), (PixelLayout{4, 6, 9, {10, 20}}));
    EXPECT_EQ(FitPixels({120, 40}, {7, 15}, 720, 400), (PixelLayout{1, 8, 6, {7, 15}}));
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
    static constexpr TerminalSize Size{120, 40};
    static constexpr CellPixels Cell{7, 15};
    const PixelLayout layout = FitPixels(Size, Cell);

    void SetUp() override {
        ASSERT_TRUE(layout.Fits());
        ASSERT_NE(&Committed("opening.png"), nullptr);
    }

    // Empty when the terminal shows `picture` scaled at the layout and
    // black around it; sixel colours may be off by the percent rounding.
    std::string Mismatch(const GraphicsTerminal& terminal, const Picture& picture) const {
        if (!terminal.Unknown().empty()) {
            return "not understood: " + terminal.Unknown().front();
        }
        const int tolerance = GetParam() == PixelMode::Sixels ? 2 : 0;
        const int left = layout.left * Cell.width, top = layout.top * Cell.height;
        for (int y = 0; y < Size.rows * Cell.height; ++y) {
            for (int x = 0; x < Size.columns * Cell.width; ++x) {
                const int px = (x - left) / layout.scale, py = (y - top) / layout.scale;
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
