// The picture in character cells: layout, the symbols and colours as a
// viewer sees them, and the bytes that bring the terminal from one picture
// to the next.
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
#include "view_error.h"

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

// The committed opening picture at 160 x 50 cells as a viewer sees it (see
// view_error.h): in 24-bit colour and with the table set to the picture's
// colours close to the picture up close and from afar; in the standard
// tables, dithered, the sepia still right from across the desk, with no
// more grain up close than a plain per-dot dither.
struct SeenCase {
    const char* name;
    ColourDepth depth;
    bool palette;
    double nearAtMost;
    double farAtMost;
};

class CellsAsSeen : public ::testing::TestWithParam<SeenCase> {};

TEST_P(CellsAsSeen, AreNearThePicture) {
    const SeenCase& c = GetParam();
    const auto picture = ReadPicture(PORTRAIT_SOURCE_DIR "/docs/opening.png");
    ASSERT_TRUE(picture);
    const TerminalSize size{160, 50};
    SymbolScreen screen(c.depth, c.palette);
    AnsiScreen terminal(size.columns, size.rows);
    terminal.Apply(screen.Update(*picture, FitPicture(size, AspectChoice::Monitor)));
    ASSERT_TRUE(terminal.Unknown().empty()) << terminal.Unknown().front();
    EXPECT_EQ(terminal.EntriesSet().empty(), !c.palette);
    const ViewError error = MeasureScreen(terminal, *picture);
    EXPECT_LE(error.near, c.nearAtMost);
    EXPECT_LE(error.far, c.farAtMost);
}

INSTANTIATE_TEST_SUITE_P(
    Depths, CellsAsSeen,
    ::testing::Values(SeenCase{"TrueColour", ColourDepth::TrueColour, false, 1.0, 0.5},
                      SeenCase{"Palette256", ColourDepth::Table256, true, 1.8, 0.9},
                      SeenCase{"Palette16", ColourDepth::Table16, true, 1.8, 0.9},
                      SeenCase{"Table256", ColourDepth::Table256, false, 12.5, 3.0},
                      // Sixteen fixed colours cannot be smooth up close.
                      SeenCase{"Table16", ColourDepth::Table16, false, 100, 7.0}),
    [](const auto& param) { return std::string(param.param.name); });

// Only the cells under a change are drawn again in 24-bit (the dithered
// cells of the tables are drawn whole), and in every depth they come out as
// in a drawing of the whole picture.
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
                    ASSERT_EQ(after.At(column, row), whole.At(column, row)) << column << "," << row;
                    differing += !(whole.At(column, row) == before.At(column, row));
                }
            }
            EXPECT_GT(differing, 0) << "frame 3 differs from the opening picture";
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

// A picture drawn over another shows the cells of it drawn whole.
TEST_P(CellScreenTest, APictureDrawnOverAnotherShowsTheWholeOnesCells) {
    const auto opening = ReadPicture(PORTRAIT_SOURCE_DIR "/docs/opening.png");
    const auto frame3 = ReadPicture(PORTRAIT_SOURCE_DIR "/docs/frame3.png");
    ASSERT_TRUE(opening && frame3);
    SymbolScreen screen(GetParam());
    AnsiScreen terminal(Size.columns, Size.rows);
    terminal.Apply(screen.Update(*opening, layout));
    terminal.Apply(screen.Update(*frame3, layout));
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
