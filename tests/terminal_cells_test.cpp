// The picture in character cells: layout, area filter, colours, and the
// bytes that bring the terminal from one picture to the next.
#include <gtest/gtest.h>

#include <memory>

#include "ansi_screen.h"
#include "platform/terminal/cell_layout.h"
#include "platform/terminal/cell_screen.h"
#include "platform/terminal/half_block_cells.h"
#include "platform/terminal/terminal_colour.h"

// Names the depth in test names and failure messages; beside ColourDepth, in
// the global namespace, so that GoogleTest finds it.
static void PrintTo(ColourDepth depth, std::ostream* out) {
    *out << (depth == ColourDepth::TrueColour ? "TrueColour" : "Table256");
}

namespace {

std::unique_ptr<Picture> Filled(Rgb colour, int width = PictureWidth, int height = PictureHeight) {
    auto picture = std::make_unique<Picture>();
    SetPictureSize(*picture, width, height);
    for (int i = 0; i < width * height; ++i) {
        picture->rgb.data()[3 * i] = colour.r;
        picture->rgb.data()[3 * i + 1] = colour.g;
        picture->rgb.data()[3 * i + 2] = colour.b;
    }
    return picture;
}

void SetPixel(Picture& picture, int x, int y, Rgb colour) {
    std::uint8_t* pixel = &picture.rgb.data()[3 * (y * picture.width + x)];
    pixel[0] = colour.r;
    pixel[1] = colour.g;
    pixel[2] = colour.b;
}

int Count(const std::string& text, const std::string& what) {
    int count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) {
        ++count;
    }
    return count;
}

const std::string HalfBlock = "\xE2\x96\x80";

TEST(FitPicture, KeepsTheShapeAndCentres) {
    struct Case {
        TerminalSize terminal;
        AspectChoice aspect;
        CellLayout expected;
    };
    const Case cases[] = {
        // 100 half rows by 4:3 is 133 columns.
        {{160, 50}, AspectChoice::Monitor, {13, 0, 133, 50}},
        {{80, 24}, AspectChoice::Monitor, {8, 0, 64, 24}},
        // 48 half rows by 16:10 is 76.8 columns, nearest 77.
        {{80, 24}, AspectChoice::Square, {1, 0, 77, 24}},
        // Narrow and tall: the width decides.
        {{100, 200}, AspectChoice::Monitor, {0, 81, 100, 38}},
        {{40, 12}, AspectChoice::Monitor, {4, 0, 32, 12}},
        // Too small for a useful picture.
        {{39, 50}, AspectChoice::Monitor, {}},
        {{200, 11}, AspectChoice::Monitor, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FitPicture(c.terminal, c.aspect), c.expected) << c.terminal.columns << "x" << c.terminal.rows;
    }
}

TEST(RenderHalfBlocks, UpperAndLowerHalvesAreTheirOwnRows) {
    auto picture = Filled({0, 0, 255});
    for (int x = 0; x < PictureWidth; ++x) {
        SetPixel(*picture, x, 0, {255, 0, 0});
    }
    // 200 picture rows onto 100 cells: one row per half.
    const CellPicture cells = RenderHalfBlocks(*picture, 160, 100);
    EXPECT_EQ(cells.At(5, 0).upper, (Rgb{255, 0, 0}));
    EXPECT_EQ(cells.At(5, 0).lower, (Rgb{0, 0, 255}));
    EXPECT_EQ(cells.At(5, 1).upper, (Rgb{0, 0, 255}));
}

// Text mode's 720 x 400 picture fills the same cells as the 320 x 200 one.
TEST(RenderHalfBlocks, ScaleAPictureOfAnySizeIntoTheCells) {
    auto picture = Filled({0, 0, 0}, 720, 400);
    for (int x = 360; x < 720; ++x) {
        SetPixel(*picture, x, 399, {0, 0, 250});
        SetPixel(*picture, x, 398, {0, 0, 250});
    }
    // 720 x 400 onto 90 x 50 cells: 8 x 4 pixels a half.
    const CellPicture cells = RenderHalfBlocks(*picture, 90, 50);
    EXPECT_EQ(cells.At(89, 49).lower, (Rgb{0, 0, 125}));
    EXPECT_EQ(cells.At(89, 49).upper, (Rgb{0, 0, 0}));
    EXPECT_EQ(cells.At(44, 49).lower, (Rgb{0, 0, 0}));
    EXPECT_EQ(cells.At(45, 49).lower, (Rgb{0, 0, 125}));
}

// An area filter weighs each pixel by how much of the cell it covers: a
// one-pixel line fades but stays, and an even field keeps its colour.
TEST(RenderHalfBlocks, AveragesTheAreaUnderEachHalf) {
    auto picture = Filled({0, 0, 0});
    for (int y = 0; y < PictureHeight; ++y) {
        SetPixel(*picture, 0, y, {240, 240, 240});
    }
    // 320 pixels onto 133 columns: 2.406 pixels a column.
    const CellPicture cells = RenderHalfBlocks(*picture, 133, 50);
    EXPECT_EQ(cells.At(0, 10).upper.r, 100);  // 240 / 2.406, rounded
    EXPECT_EQ(cells.At(1, 10).upper.r, 0);

    const CellPicture even = RenderHalfBlocks(*Filled({10, 120, 250}), 133, 50);
    for (const HalfBlockCell& cell : even.cells) {
        ASSERT_EQ(cell.upper, (Rgb{10, 120, 250}));
        ASSERT_EQ(cell.lower, (Rgb{10, 120, 250}));
    }
}

TEST(TerminalColour, NearestEntryOfThe256Table) {
    struct Case {
        Rgb colour;
        int entry;
    };
    const Case cases[] = {
        {{0, 0, 0}, 16},        {{255, 255, 255}, 231}, {{255, 0, 0}, 196},
        {{95, 135, 175}, 67},   {{128, 128, 128}, 244}, {{100, 101, 99}, 241},
        {{120, 90, 60}, 95},  // a sepia tone: cube entry 95 is (135, 95, 95)
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NearestTableEntry(c.colour), c.entry) << int(c.colour.r) << "," << int(c.colour.g);
    }
    // No colour is closer to another entry than to the one chosen.
    for (int r = 0; r < 256; r += 17) {
        for (int g = 0; g < 256; g += 17) {
            for (int b = 0; b < 256; b += 17) {
                const Rgb colour{std::uint8_t(r), std::uint8_t(g), std::uint8_t(b)};
                const Rgb chosen = TableEntryColour(NearestTableEntry(colour));
                auto distance = [&](Rgb other) {
                    return (other.r - r) * (other.r - r) + (other.g - g) * (other.g - g) +
                           (other.b - b) * (other.b - b);
                };
                for (int entry = 16; entry < 256; ++entry) {
                    ASSERT_LE(distance(chosen), distance(TableEntryColour(std::uint8_t(entry))))
                        << r << "," << g << "," << b << " vs " << entry;
                }
            }
        }
    }
}

TEST(TerminalColour, DepthFromColorterm) {
    EXPECT_EQ(ColourDepthFromEnvironment("truecolor"), ColourDepth::TrueColour);
    EXPECT_EQ(ColourDepthFromEnvironment("24bit"), ColourDepth::TrueColour);
    EXPECT_EQ(ColourDepthFromEnvironment(nullptr), ColourDepth::Table256);
    EXPECT_EQ(ColourDepthFromEnvironment("yes"), ColourDepth::Table256);
}

// Plays CellScreen's output into a model terminal and checks every cell.
class CellScreenTest : public ::testing::TestWithParam<ColourDepth> {
protected:
    static constexpr TerminalSize Size{160, 50};
    const CellLayout layout = FitPicture(Size, AspectChoice::Monitor);

    CellPicture Cells(const Picture& picture) const { return RenderHalfBlocks(picture, layout.columns, layout.rows); }

    void ExpectShows(const AnsiScreen& terminal, const CellPicture& cells) const {
        ASSERT_TRUE(terminal.Unknown().empty()) << terminal.Unknown().front();
        const ColourDepth depth = GetParam();
        auto shown = [&](Rgb colour) {
            const std::uint32_t key = ColourKey(colour, depth);
            return depth == ColourDepth::TrueColour
                       ? ScreenColour{true, false, std::uint8_t(key >> 16), std::uint8_t(key >> 8), std::uint8_t(key)}
                       : ScreenColour{true, true, std::uint8_t(key), 0, 0};
        };
        for (int row = 0; row < layout.rows; ++row) {
            for (int column = 0; column < layout.columns; ++column) {
                const ScreenCell& cell = terminal.At(layout.left + column, layout.top + row);
                ASSERT_EQ(cell.text, HalfBlock) << column << "," << row;
                ASSERT_EQ(cell.foreground, shown(cells.At(column, row).upper)) << column << "," << row;
                ASSERT_EQ(cell.background, shown(cells.At(column, row).lower)) << column << "," << row;
            }
        }
    }
};

TEST_P(CellScreenTest, DrawsEveryCellFirstThenOnlyWhatChanged) {
    CellScreen screen(GetParam());
    AnsiScreen terminal(Size.columns, Size.rows);
    auto picture = Filled({30, 20, 10});
    for (int x = 0; x < PictureWidth; ++x) {
        for (int y = 0; y < PictureHeight; ++y) {
            SetPixel(*picture, x, y, {std::uint8_t(x * 255 / 319), std::uint8_t(y), std::uint8_t(x ^ y)});
        }
    }
    const std::string first = screen.Update(Cells(*picture), layout);
    EXPECT_EQ(Count(first, HalfBlock), layout.columns * layout.rows);
    terminal.Apply(first);
    ExpectShows(terminal, Cells(*picture));

    // The same picture again costs nothing.
    EXPECT_EQ(screen.Update(Cells(*picture), layout), "");

    // A small change: two 12 x 12 pixel squares side by side, each about
    // 5 x 6 cells, so the cursor jumps along a row and between rows.
    for (int left : {100, 200}) {
        for (int x = left; x < left + 12; ++x) {
            for (int y = 120; y < 132; ++y) {
                SetPixel(*picture, x, y, {250, 250, 0});
            }
        }
    }
    const CellPicture changed = Cells(*picture);
    const std::string update = screen.Update(changed, layout);
    EXPECT_GT(Count(update, HalfBlock), 0);
    EXPECT_LE(Count(update, HalfBlock), 2 * 7 * 8);
    EXPECT_EQ(update.find("\x1B[2J"), std::string::npos);
    terminal.Apply(update);
    ExpectShows(terminal, changed);
}

TEST_P(CellScreenTest, ForgetAndANewLayoutDrawEverythingAgain) {
    CellScreen screen(GetParam());
    const auto picture = Filled({200, 150, 100});
    screen.Update(Cells(*picture), layout);
    screen.Forget();
    const std::string again = screen.Update(Cells(*picture), layout);
    EXPECT_EQ(Count(again, HalfBlock), layout.columns * layout.rows);

    const CellLayout smaller = FitPicture({80, 24}, AspectChoice::Monitor);
    const std::string resized =
        screen.Update(RenderHalfBlocks(*picture, smaller.columns, smaller.rows), smaller);
    EXPECT_EQ(resized.rfind("\x1B[0m\x1B[2J", 0), 0u);
    EXPECT_EQ(Count(resized, HalfBlock), smaller.columns * smaller.rows);
}

INSTANTIATE_TEST_SUITE_P(Depths, CellScreenTest, ::testing::Values(ColourDepth::TrueColour, ColourDepth::Table256),
                         [](const auto& param) { return ::testing::PrintToString(param.param); });

TEST(CellScreen, TooSmallSaysTheSizeNeededWithinTheScreen) {
    CellScreen screen(ColourDepth::TrueColour);
    for (const TerminalSize size : {TerminalSize{30, 10}, TerminalSize{12, 5}, TerminalSize{100, 8}}) {
        AnsiScreen terminal(size.columns, size.rows);
        terminal.Apply(screen.TooSmall(size));
        EXPECT_TRUE(terminal.Unknown().empty()) << terminal.Unknown().front();
        std::string text;
        for (int row = 0; row < size.rows; ++row) {
            for (int column = 0; column < size.columns; ++column) {
                text += terminal.At(column, row).text;
            }
            text.erase(text.find_last_not_of(' ') + 1);
            text += ' ';
        }
        EXPECT_NE(text.find("at least 40 x 12"), std::string::npos) << size.columns << ": " << text;
    }
}

}  // namespace
