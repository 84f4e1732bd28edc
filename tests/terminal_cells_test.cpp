// The picture in character cells: layout, chafa's symbols and colours, and
// the bytes that bring the terminal from one picture to the next.
#include <gtest/gtest.h>

#include <memory>

#include "ansi_screen.h"
#include "picture_file.h"
#include "platform/terminal/cell_layout.h"
#include "platform/terminal/cell_screen.h"
#include "platform/terminal/picture_area.h"
#include "platform/terminal/symbol_canvas.h"
#include "platform/terminal/symbol_screen.h"
#include "platform/terminal/terminal_colour.h"
#include "platform/terminal/utf8.h"

// Names the depth in test names and failure messages; beside ColourDepth, in
// the global namespace, so that GoogleTest finds it.
static void PrintTo(ColourDepth depth, std::ostream* out) {
    *out << (depth == ColourDepth::TrueColour ? "TrueColour" : "Table256");
}

namespace {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
};

std::unique_ptr<Picture> Filled(Rgb colour) {
    auto picture = std::make_unique<Picture>();
    for (int i = 0; i < PictureWidth * PictureHeight; ++i) {
        picture->rgb[3 * i] = colour.r;
        picture->rgb[3 * i + 1] = colour.g;
        picture->rgb[3 * i + 2] = colour.b;
    }
    return picture;
}

void SetPixel(Picture& picture, int x, int y, Rgb colour) {
    std::uint8_t* pixel = &picture.rgb[3 * (y * PictureWidth + x)];
    pixel[0] = colour.r;
    pixel[1] = colour.g;
    pixel[2] = colour.b;
}

// Characters written: everything outside escape sequences, one per UTF-8
// lead byte.
int Symbols(const std::string& bytes) {
    int count = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\x1B') {
            i = bytes.find_first_of("mHCJ", i);
        } else if ((static_cast<unsigned char>(bytes[i]) & 0xC0) != 0x80) {
            ++count;
        }
    }
    return count;
}

ScreenColour Shown(ColourKey key, ColourDepth depth) {
    return depth == ColourDepth::TrueColour
               ? ScreenColour{true, false, std::uint8_t(key >> 16), std::uint8_t(key >> 8), std::uint8_t(key)}
               : ScreenColour{true, true, std::uint8_t(key), 0, 0};
}

// What a 256-table entry looks like in xterm's default table (16-255: the
// 6 x 6 x 6 cube, then 24 greys).
Rgb TableEntryColour(std::uint8_t entry) {
    constexpr int CubeLevels[6] = {0, 95, 135, 175, 215, 255};
    if (entry >= 232) {
        const auto level = std::uint8_t(8 + 10 * (entry - 232));
        return {level, level, level};
    }
    const int cube = entry - 16;
    return {std::uint8_t(CubeLevels[cube / 36]), std::uint8_t(CubeLevels[cube / 6 % 6]),
            std::uint8_t(CubeLevels[cube % 6])};
}

Rgb AsRgb(ColourKey key, ColourDepth depth) {
    return depth == ColourDepth::TrueColour ? Rgb{std::uint8_t(key >> 16), std::uint8_t(key >> 8), std::uint8_t(key)}
                                            : TableEntryColour(std::uint8_t(key));
}

// How much of a cell the block symbols chafa draws with cover.
double Coverage(char32_t symbol) {
    switch (symbol) {
        case U' ':
            return 0;
        case U'\u2588':
            return 1;
        case U'\u2596': case U'\u2597': case U'\u2598': case U'\u259D':
            return 0.25;
        case U'\u2599': case U'\u259B': case U'\u259C': case U'\u259F':
            return 0.75;
        default:  // halves, and the two diagonal pairs of quadrants
            return 0.5;
    }
}

std::string DepthName(const ::testing::TestParamInfo<ColourDepth>& info) {
    return info.param == ColourDepth::TrueColour ? "TrueColour"
           : info.param == ColourDepth::Table256 ? "Table256"
                                                 : "Table16";
}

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

// The committed opening picture at 160 x 50 cells: where the picture is
// warm (red above blue), the cells must be too, in every depth; in the 256
// table the nearest entry by RGB distance is a grey for most sepia tones.
class SepiaCells : public ::testing::TestWithParam<ColourDepth> {};

TEST_P(SepiaCells, StayWarmWhereThePictureIsWarm) {
    const auto picture = ReadPicture(PORTRAIT_SOURCE_DIR "/docs/opening.png");
    ASSERT_TRUE(picture);
    const CellLayout layout = FitPicture({160, 50}, AspectChoice::Monitor);
    const CellPicture cells = SymbolCanvas(layout.columns, layout.rows, GetParam()).Draw(*picture);
    int warm = 0, shownWarm = 0;
    for (int row = 0; row < layout.rows; ++row) {
        for (int column = 0; column < layout.columns; ++column) {
            // The mean of the picture under the cell.
            long sum[3] = {0, 0, 0};
            int count = 0;
            for (int y = row * PictureHeight / layout.rows; y < (row + 1) * PictureHeight / layout.rows; ++y) {
                for (int x = column * PictureWidth / layout.columns; x < (column + 1) * PictureWidth / layout.columns;
                     ++x) {
                    for (int c = 0; c < 3; ++c) {
                        sum[c] += picture->rgb[3 * (y * PictureWidth + x) + c];
                    }
                    ++count;
                }
            }
            if (sum[0] - sum[2] < 8L * count) {
                continue;  // near grey or cool: nothing to keep
            }
            ++warm;
            // The cell as seen from afar: its two colours mixed by how much
            // of it the symbol covers.
            const SymbolCell& cell = cells.At(column, row);
            const Rgb foreground = AsRgb(cell.foreground, GetParam());
            const Rgb background = AsRgb(cell.background, GetParam());
            const double covered = Coverage(cell.symbol);
            shownWarm += covered * foreground.r + (1 - covered) * background.r >
                         covered * foreground.b + (1 - covered) * background.b;
        }
    }
    ASSERT_GT(warm, layout.columns * layout.rows / 2) << "the picture is mostly sepia";
    EXPECT_GE(shownWarm * 3, warm * 2) << shownWarm << " of " << warm << " warm cells shown warm";
}

INSTANTIATE_TEST_SUITE_P(Depths, SepiaCells, ::testing::Values(ColourDepth::TrueColour, ColourDepth::Table256),
                         DepthName);

// Half blocks once every pixel has a half cell of its own; finer blocks while
// a cell covers several pixels, so they show more of it.
TEST(SymbolCanvas, FinerSymbolsOnlyWhereACellCoversSeveralPixels) {
    const auto picture = ReadPicture(PORTRAIT_SOURCE_DIR "/docs/opening.png");
    ASSERT_TRUE(picture);
    struct Case {
        int columns, rows;
        bool onlyHalfBlocks;
    };
    for (const Case c : {Case{320, 100, true}, Case{133, 50, false}, Case{64, 24, false}}) {
        const CellPicture cells = SymbolCanvas(c.columns, c.rows, ColourDepth::TrueColour).Draw(*picture);
        int other = 0;
        for (const SymbolCell& cell : cells.cells) {
            other += cell.symbol != U' ' && cell.symbol != U'\u2580' && cell.symbol != U'\u2584' &&
                     cell.symbol != U'\u2588';
        }
        EXPECT_EQ(other == 0, c.onlyHalfBlocks) << c.columns << "x" << c.rows << ": " << other << " finer symbols";
    }
}

// Text mode's 720 x 400 picture fills the same cells as the 320 x 200 one,
// and a change of size redraws them all.
TEST(SymbolCanvas, DrawsAPictureOfAnySizeIntoTheCells) {
    Picture text;
    SetPictureSize(text, 720, 400);
    for (int y = 0; y < 400; ++y) {
        std::fill_n(&text.rgb[static_cast<std::size_t>(3 * (y * 720 + 360))], 3 * 360, std::uint8_t{255});
    }
    SymbolCanvas canvas(80, 30, ColourDepth::TrueColour);
    canvas.Draw(*Filled({0, 0, 0}));
    const Picture graphics;
    EXPECT_EQ(ChangedArea(graphics, text), (PixelRect{0, 0, 720, 400}));
    const CellPicture& cells = canvas.Draw(text, CellsUnder(text, ChangedArea(graphics, text), 80, 30));
    // A cell of one colour: a space on it, or a full block of it.
    auto colour = [&cells](int column, int row) {
        const SymbolCell& cell = cells.At(column, row);
        return cell.symbol == U'\u2588' ? cell.foreground : cell.background;
    };
    for (int row = 0; row < 30; ++row) {
        EXPECT_EQ(colour(20, row), 0x000000u) << row;
        EXPECT_EQ(colour(60, row), 0xFFFFFFu) << row;
        EXPECT_EQ(colour(79, row), 0xFFFFFFu) << row;
    }
}

// Only the cells under a change are drawn again, and in 24-bit they come out
// as in a drawing of the whole picture; with dithering the cells around
// them stay as they were.
TEST(SymbolCanvas, RedrawsTheCellsUnderAChangeAsInTheWhole) {
    const auto opening = ReadPicture(PORTRAIT_SOURCE_DIR "/docs/opening.png");
    const auto frame3 = ReadPicture(PORTRAIT_SOURCE_DIR "/docs/frame3.png");
    ASSERT_TRUE(opening && frame3);
    for (const TerminalSize size : {TerminalSize{80, 24}, TerminalSize{160, 50}}) {
        const CellLayout layout = FitPicture(size, AspectChoice::Monitor);
        const PixelRect change = CellsUnder(*frame3, ChangedArea(*opening, *frame3), layout.columns, layout.rows);
        ASSERT_FALSE(change.Empty());
        for (const ColourDepth depth : {ColourDepth::TrueColour, ColourDepth::Table256}) {
            SymbolCanvas canvas(layout.columns, layout.rows, depth);
            const CellPicture before = canvas.Draw(*opening);
            const CellPicture& after = canvas.Draw(*frame3, change);
            const CellPicture whole = SymbolCanvas(layout.columns, layout.rows, depth).Draw(*frame3);
            int differing = 0;
            for (int row = 0; row < layout.rows; ++row) {
                for (int column = 0; column < layout.columns; ++column) {
                    const bool inside = column >= change.x && column < change.x + change.width && row >= change.y &&
                                        row < change.y + change.height;
                    if (depth == ColourDepth::TrueColour) {
                        ASSERT_EQ(after.At(column, row), whole.At(column, row)) << column << "," << row;
                    } else if (!inside) {
                        ASSERT_EQ(after.At(column, row), before.At(column, row)) << column << "," << row;
                    }
                    differing += !(whole.At(column, row) == before.At(column, row));
                }
            }
            if (depth == ColourDepth::TrueColour) {
                EXPECT_GT(differing, 0) << "frame 3 differs from the opening picture";
            }
        }
    }
}

// Plays CellScreen's output into a model terminal and checks every cell.
class CellScreenTest : public ::testing::TestWithParam<ColourDepth> {
protected:
    static constexpr TerminalSize Size{160, 50};
    const CellLayout layout = FitPicture(Size, AspectChoice::Monitor);

    CellPicture Cells(const Picture& picture) const {
        return SymbolCanvas(layout.columns, layout.rows, GetParam()).Draw(picture);
    }

    void ExpectShows(const AnsiScreen& terminal, const CellPicture& cells) const {
        ASSERT_TRUE(terminal.Unknown().empty()) << terminal.Unknown().front();
        const ColourDepth depth = GetParam();
        for (int row = 0; row < Size.rows; ++row) {
            for (int column = 0; column < Size.columns; ++column) {
                const ScreenCell& cell = terminal.At(column, row);
                const int x = column - layout.left, y = row - layout.top;
                if (x < 0 || x >= layout.columns || y < 0 || y >= layout.rows) {
                    ASSERT_EQ(cell.text, " ") << column << "," << row;
                    ASSERT_EQ(cell.background, Shown(Black(depth), depth)) << "margin " << column << "," << row;
                    continue;
                }
                const SymbolCell& expected = cells.At(x, y);
                ASSERT_EQ(cell.text, Utf8(expected.symbol)) << column << "," << row;
                ASSERT_EQ(cell.foreground, Shown(expected.foreground, depth)) << column << "," << row;
                ASSERT_EQ(cell.background, Shown(expected.background, depth)) << column << "," << row;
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
    terminal.Apply(first);
    const CellPicture before = Cells(*picture);
    ExpectShows(terminal, before);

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
    int differing = 0;
    for (std::size_t i = 0; i < changed.cells.size(); ++i) {
        differing += !(changed.cells[i] == before.cells[i]);
    }
    EXPECT_GT(differing, 0);
    EXPECT_EQ(Symbols(update), differing) << "only the cells that changed";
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
    EXPECT_EQ(Symbols(again), layout.columns * layout.rows);

    const CellLayout smaller = FitPicture({80, 24}, AspectChoice::Monitor);
    const std::string resized =
        screen.Update(SymbolCanvas(smaller.columns, smaller.rows, GetParam()).Draw(*picture), smaller);
    EXPECT_NE(resized.find("\x1B[2J"), std::string::npos);
    EXPECT_EQ(Symbols(resized), smaller.columns * smaller.rows);
}

// A picture drawn in parts drifts, with dithering, from the same picture
// drawn whole; settled, the screen shows the whole one's cells.
TEST_P(CellScreenTest, APictureDrawnInPartsSettlesToTheWholeOnesCells) {
    const auto opening = ReadPicture(PORTRAIT_SOURCE_DIR "/docs/opening.png");
    const auto frame3 = ReadPicture(PORTRAIT_SOURCE_DIR "/docs/frame3.png");
    ASSERT_TRUE(opening && frame3);
    SymbolScreen screen(GetParam());
    AnsiScreen terminal(Size.columns, Size.rows);
    terminal.Apply(screen.Update(*opening, layout));
    terminal.Apply(screen.Update(*frame3, layout));
    EXPECT_EQ(screen.Unsettled(), GetParam() != ColourDepth::TrueColour);
    terminal.Apply(screen.Settle());
    EXPECT_FALSE(screen.Unsettled());
    EXPECT_EQ(screen.Settle(), "") << "settled once";
    ExpectShows(terminal, Cells(*frame3));
}

INSTANTIATE_TEST_SUITE_P(Depths, CellScreenTest,
                         ::testing::Values(ColourDepth::TrueColour, ColourDepth::Table256, ColourDepth::Table16),
                         DepthName);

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
