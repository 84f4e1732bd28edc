// Text mode 03h as the video BIOS leaves it, its teletype output, and what
// scan-out makes of the text buffer: characters, attributes, the cursor and
// blinking.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <memory>
#include <string>

#include "platform/pc/vga/text_font.h"
#include "platform/pc/vga/scan_out.h"
#include "platform/pc/vga/text_line.h"
#include "platform/pc/vga/video_bios.h"

namespace {

constexpr int CellWidth = 9;
constexpr int CellHeight = 16;

struct Rgb {
    std::uint8_t r, g, b;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "(" << int{c.r} << ", " << int{c.g} << ", " << int{c.b} << ")";
}

// The 16 text colours as 8-bit RGB: the EGA's, through the BIOS palette.
constexpr Rgb Black{0, 0, 0}, Blue{0, 0, 170}, Brown{170, 85, 0}, LightGrey{170, 170, 170},
    DarkGrey{85, 85, 85}, Yellow{255, 255, 85}, White{255, 255, 255};

Rgb PixelAt(const Picture& picture, int x, int y) {
    const std::uint8_t* p = picture.rgb.data() + 3 * (y * picture.width + x);
    return {p[0], p[1], p[2]};
}

struct TextScreen {
    std::unique_ptr<VgaAdapter> vga = std::make_unique<VgaAdapter>();
    BiosVideoState bios;
    Picture picture;

    TextScreen() { BiosSetVideoMode(*vga, bios, 0x03); }

    void Put(int row, int column, std::uint8_t character, std::uint8_t attribute) {
        const auto offset = static_cast<std::uint16_t>(2 * (row * 80 + column));
        SetPlaneByte(*vga, 0, offset, character);
        SetPlaneByte(*vga, 1, offset, attribute);
    }
    std::uint8_t CharacterAt(int row, int column) const {
        return PlaneByte(*vga, 0, static_cast<std::uint16_t>(2 * (row * 80 + column)));
    }
    std::string Row(int row) const {
        std::string text;
        for (int column = 0; column < 80; ++column) text += static_cast<char>(CharacterAt(row, column));
        return text.substr(0, text.find_last_not_of(' ') + 1);
    }
    void Type(const std::string& text) {
        for (char c : text) BiosTeletypeOutput(*vga, bios, static_cast<std::uint8_t>(c));
    }
    unsigned CursorLocation() const { return vga->crtc.cursorLocationHigh << 8 | vga->crtc.cursorLocationLow; }
    const Picture& Scan(std::int64_t refresh = 0) {
        ScanOut(*vga, refresh, picture);
        return picture;
    }
    // The cell's 9 x 16 dots: each foreground or background, as a VGA draws
    // character `c` from the font.
    void ExpectCell(int row, int column, std::uint8_t c, Rgb foreground, Rgb background, bool ninthRepeats = false) {
        for (int line = 0; line < CellHeight; ++line) {
            for (int dot = 0; dot < CellWidth; ++dot) {
                const int bit = dot < 8 ? dot : (ninthRepeats ? 7 : -1);
                const bool lit = bit >= 0 && (TextFont[c][line] >> (7 - bit) & 1) != 0;
                ASSERT_EQ(PixelAt(picture, column * CellWidth + dot, row * CellHeight + line), lit ? foreground : background)
                    << "line " << line << " dot " << dot;
            }
        }
    }
};

// Plane 3 holds nothing text mode shows: the BIOS writes the blanks through
// B800h into planes 0 and 1 and the font into plane 2, and leaves it.
TEST(TextMode, TheModeSetFillsTheBufferWithGreyBlanksAndLoadsTheFontIntoPlane2) {
    auto vga = std::make_unique<VgaAdapter>();
    BiosVideoState bios;
    BiosSetVideoMode(*vga, bios, 0x13);
    for (std::uint32_t i = 0; i < PlaneBytes; ++i) vga->cells[i] = 0xA5A5A5A5u;
    BiosSetVideoMode(*vga, bios, 0x03);
    // The whole 32 KB buffer at B8000h: 0720h at every even plane offset.
    for (unsigned cell = 0; cell < 0x4000; ++cell) {
        ASSERT_EQ(PlaneByte(*vga, 0, static_cast<std::uint16_t>(2 * cell)), 0x20) << cell;
        ASSERT_EQ(PlaneByte(*vga, 1, static_cast<std::uint16_t>(2 * cell)), 0x07) << cell;
    }
    // 32 bytes a character: the 16 font rows, then 16 blank ones.
    for (unsigned c = 0; c < 256; ++c) {
        for (unsigned row = 0; row < 32; ++row) {
            const std::uint8_t expected = row < 16 ? TextFont[c][row] : 0;
            ASSERT_EQ(PlaneByte(*vga, 2, static_cast<std::uint16_t>(c * 32 + row)), expected) << c << " row " << row;
        }
    }
    for (std::uint32_t offset = 0; offset < PlaneBytes; ++offset) {
        ASSERT_EQ(PlaneByte(*vga, 3, static_cast<std::uint16_t>(offset)), 0xA5) << offset;
    }
    EXPECT_EQ(bios.mode, 0x03);
    EXPECT_EQ(bios.cursorRow, 0);
    EXPECT_EQ(bios.cursorColumn, 0);
    EXPECT_EQ(vga->crtc.cursorLocationHigh << 8 | vga->crtc.cursorLocationLow, 0);
    EXPECT_EQ(vga->crtc.cursorStart, 0x0D);
    EXPECT_EQ(vga->crtc.cursorEnd, 0x0E);
    const std::uint8_t palette[16] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07,
                                      0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};
    EXPECT_EQ(0, std::memcmp(vga->attribute.palette, palette, sizeof palette));
    EXPECT_EQ(vga->attribute.modeControl, 0x0C);
}

TEST(TextMode, TheModeSetLoadsTheSixtyFourColourTableWhateverTheProgramLeftInTheDac) {
    auto vga = std::make_unique<VgaAdapter>();
    BiosVideoState bios;
    BiosSetVideoMode(*vga, bios, 0x13);
    for (DacEntry& entry : vga->dac.entries) entry = {50, 10, 30};
    BiosSetVideoMode(*vga, bios, 0x03);
    // Entry bits 0-2 are blue, green and red at 2/3, bits 3-5 the same at 1/3.
    for (unsigned i = 0; i < 64; ++i) {
        const auto level = [i](unsigned high, unsigned low) { return (i >> high & 1) * 42 + (i >> low & 1) * 21; };
        EXPECT_EQ(vga->dac.entries[i].red, level(2, 5)) << i;
        EXPECT_EQ(vga->dac.entries[i].green, level(1, 4)) << i;
        EXPECT_EQ(vga->dac.entries[i].blue, level(0, 3)) << i;
    }
}

TEST(TextMode, KeepingMemoryKeepsTheTextAndStillLoadsTheFont) {
    TextScreen screen;
    screen.Put(3, 4, 'Q', 0x1E);
    for (unsigned row = 0; row < 16; ++row) SetPlaneByte(*screen.vga, 2, static_cast<std::uint16_t>('Q' * 32 + row), 0);
    BiosSetVideoMode(*screen.vga, screen.bios, 0x83);
    EXPECT_EQ(screen.CharacterAt(3, 4), 'Q');
    EXPECT_EQ(PlaneByte(*screen.vga, 1, static_cast<std::uint16_t>(2 * (3 * 80 + 4))), 0x1E);
    for (unsigned row = 0; row < 16; ++row) {
        EXPECT_EQ(PlaneByte(*screen.vga, 2, static_cast<std::uint16_t>('Q' * 32 + row)), TextFont['Q'][row]);
    }
}

// The whole of code page 437 is drawn: the faces, suits and arrows at
// 01h-1Fh, the house at 7Fh, the shades and block pieces. Only the null, the
// space and the no-break space at FFh are blank.
TEST(TextFont, DrawsEveryCodeButTheThreeBlanks) {
    for (int code = 0; code < 256; ++code) {
        int lit = 0;
        for (int row = 0; row < 16; ++row) lit += TextFont[code][row] != 0;
        if (code == 0x00 || code == 0x20 || code == 0xFF) {
            EXPECT_EQ(lit, 0) << std::hex << code;
        } else {
            EXPECT_GT(lit, 0) << std::hex << code;
        }
    }
    // A few the VGA's own font draws so: the smiley's outline, the dark
    // shade's alternate dots, the lower half block.
    EXPECT_EQ(TextFont[0x01][2], 0x7E);
    EXPECT_EQ(TextFont[0x01][3], 0x81);
    for (int row = 0; row < 16; ++row) {
        EXPECT_EQ(std::popcount(static_cast<unsigned>(TextFont[0xB2][row])), 6) << "dark shade, row " << row;
        EXPECT_EQ(TextFont[0xDC][row], row < 7 ? 0x00 : 0xFF) << row;
        EXPECT_EQ(TextFont[0xDF][row], row < 7 ? 0xFF : 0x00) << row;
    }
}

TEST(TextFont, HoldsCodePage437InCodeOrder) {
    // Letters where ASCII has them, the full block and the box drawing where
    // code page 437 has them: a font in another order fails here.
    for (int row = 0; row < 16; ++row) {
        EXPECT_EQ(TextFont[' '][row], 0) << row;
    }
    int fullRows = 0;
    int lineRows = 0;
    for (int row = 0; row < 16; ++row) {
        fullRows += TextFont[0xDB][row] == 0xFF;
        lineRows += TextFont[0xC4][row] == 0xFF;
        EXPECT_EQ(TextFont[0xB3][row] & 0x18, 0x18) << "the vertical line's middle dots, row " << row;
    }
    EXPECT_EQ(fullRows, 16);
    EXPECT_EQ(lineRows, 1);
    EXPECT_NE(std::memcmp(TextFont['A'], TextFont['B'], 16), 0);
    int lit = 0;
    for (int row = 0; row < 16; ++row) lit += TextFont['A'][row] != 0;
    EXPECT_GE(lit, 7);
}

TEST(TextScanOut, IsA720By400PictureOfBlankCellsWithTheCursorAtTheTopLeft) {
    TextScreen screen;
    const Picture& picture = screen.Scan(0);
    ASSERT_EQ(picture.width, 720);
    ASSERT_EQ(picture.height, 400);
    for (int y = 0; y < 400; ++y) {
        for (int x = 0; x < 720; ++x) {
            // The cursor: scan lines 13 and 14 of cell 0, all nine dots.
            const bool cursor = x < CellWidth && (y == 13 || y == 14);
            ASSERT_EQ(PixelAt(picture, x, y), cursor ? LightGrey : Black) << x << "," << y;
        }
    }
}

TEST(TextScanOut, BackToTheGraphicsModeIsA320By200PictureAgain) {
    TextScreen screen;
    screen.Scan();
    BiosSetVideoMode(*screen.vga, screen.bios, 0x13);
    const Picture& picture = screen.Scan();
    EXPECT_EQ(picture.width, 320);
    EXPECT_EQ(picture.height, 200);
    EXPECT_EQ(picture.rgb.size(), 320u * 200u * 3u);
}

struct AttributeCase {
    const char* name;
    std::uint8_t attribute;
    std::int64_t refresh;
    bool blinkBit;  // Attribute Controller Mode Control bit 3, as the BIOS sets it
    Rgb foreground;
    Rgb background;
};

void PrintTo(const AttributeCase& c, std::ostream* out) { *out << c.name; }

class Attributes : public ::testing::TestWithParam<AttributeCase> {};

TEST_P(Attributes, ColourTheCharacterAndItsBackground) {
    const AttributeCase& c = GetParam();
    TextScreen screen;
    if (!c.blinkBit) screen.vga->attribute.modeControl &= ~0x08;
    screen.Put(2, 5, 'A', c.attribute);
    screen.Scan(c.refresh);
    screen.ExpectCell(2, 5, 'A', c.foreground, c.background);
}

INSTANTIATE_TEST_SUITE_P(
    TextScanOut, Attributes,
    ::testing::Values(AttributeCase{"LightGreyOnBlack", 0x07, 0, true, LightGrey, Black},
                      AttributeCase{"YellowOnBlue", 0x1E, 0, true, Yellow, Blue},
                      AttributeCase{"PaletteRegister6IsBrown", 0x06, 0, true, Brown, Black},
                      AttributeCase{"BrightForegroundFromThePaletteBlock38h", 0x08, 0, true, DarkGrey, Black},
                      AttributeCase{"BlinkingShownInTheFirst16Refreshes", 0x8F, 15, true, White, Black},
                      AttributeCase{"BlinkingHiddenInTheNext16", 0x8F, 16, true, Black, Black},
                      AttributeCase{"BlinkingShownAgainAt32", 0x8F, 32, true, White, Black},
                      AttributeCase{"WithBlinkTheBackgroundHasEightColours", 0xF0, 0, true, Black, LightGrey},
                      AttributeCase{"WithoutBlinkBit7IsABrightBackground", 0xF0, 16, false, Black, White}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(TextScanOut, TheNinthDotRepeatsTheEighthOnlyForTheLineGraphics) {
    TextScreen screen;
    screen.Put(0, 10, 0xC4, 0x07);  // a horizontal line: joins up
    screen.Put(0, 11, 0xDB, 0x07);  // the full block
    screen.Put(0, 12, 0xB3, 0x07);  // a line graphic below C0h: a gap
    screen.Put(0, 13, 'M', 0x07);
    screen.Scan();
    screen.ExpectCell(0, 10, 0xC4, LightGrey, Black, true);
    screen.ExpectCell(0, 11, 0xDB, LightGrey, Black, true);
    screen.ExpectCell(0, 12, 0xB3, LightGrey, Black, false);
    screen.ExpectCell(0, 13, 'M', LightGrey, Black, false);
    // Without line graphics, every ninth dot is background.
    screen.vga->attribute.modeControl &= ~0x04;
    screen.Scan();
    screen.ExpectCell(0, 10, 0xC4, LightGrey, Black, false);
}

TEST(TextScanOut, TheCursorBlinksOnceIn16RefreshesAndFollowsTheCrtc) {
    TextScreen screen;
    auto cursorShownAt = [&](int row, int column, std::int64_t refresh) {
        const Picture& picture = screen.Scan(refresh);
        return PixelAt(picture, column * CellWidth + 4, row * CellHeight + 13) == LightGrey;
    };
    for (std::int64_t refresh = 0; refresh < 40; ++refresh) {
        EXPECT_EQ(cursorShownAt(0, 0, refresh), refresh % 16 < 8) << "refresh " << refresh;
    }
    // Cursor Location 0E/0Fh: row 3, column 7.
    WriteVgaPort16(*screen.vga, 0x3D4, 0x000E);
    WriteVgaPort16(*screen.vga, 0x3D4, (3 * 80 + 7) << 8 | 0x0F);
    EXPECT_FALSE(cursorShownAt(0, 0, 0));
    EXPECT_TRUE(cursorShownAt(3, 7, 0));
    // A block cursor, lines 0 to 15, over a character: it takes the cell's
    // foreground colour.
    screen.Put(3, 7, 'X', 0x1E);
    WriteVgaPort16(*screen.vga, 0x3D4, 0x000A);
    WriteVgaPort16(*screen.vga, 0x3D4, 0x0F0B);
    const Picture& block = screen.Scan(0);
    for (int line = 0; line < CellHeight; ++line) {
        for (int dot = 0; dot < CellWidth; ++dot) {
            ASSERT_EQ(PixelAt(block, 7 * CellWidth + dot, 3 * CellHeight + line), Yellow) << line << "," << dot;
        }
    }
    // Cursor Start bit 5, or a start past the end: no cursor.
    WriteVgaPort16(*screen.vga, 0x3D4, 0x200A);
    EXPECT_FALSE(cursorShownAt(3, 7, 0));
    WriteVgaPort16(*screen.vga, 0x3D4, 0x0E0A);
    WriteVgaPort16(*screen.vga, 0x3D4, 0x0D0B);
    EXPECT_FALSE(cursorShownAt(3, 7, 0));
}

TEST(TextScanOut, StartAddressScrollsByWholeCharacters) {
    TextScreen screen;
    screen.Put(1, 0, 'S', 0x07);
    WriteVgaPort16(*screen.vga, 0x3D4, 80 << 8 | 0x0D);  // start at row 1
    screen.Scan(8);                                       // cursor hidden
    screen.ExpectCell(0, 0, 'S', LightGrey, Black);
}

// Line Compare 191 (its bits 8 and 9 cleared in Overflow and Maximum Scan
// Line): from line 192, the 13th row of cells, the screen shows the buffer
// from offset 0, under a start address moved to row 5.
TEST(TextScanOut, LineCompareSplitsTheScreen) {
    TextScreen screen;
    screen.Put(0, 0, 'B', 0x07);
    screen.Put(5, 0, 'T', 0x1E);
    screen.Put(6, 0, 'U', 0x1E);
    WriteVgaPort16(*screen.vga, 0x3D4, (5 * 80) >> 8 << 8 | 0x0C);
    WriteVgaPort16(*screen.vga, 0x3D4, ((5 * 80) & 0xFF) << 8 | 0x0D);
    WriteVgaPort16(*screen.vga, 0x3D4, 0x0F << 8 | 0x07);
    WriteVgaPort16(*screen.vga, 0x3D4, 0x0F << 8 | 0x09);
    WriteVgaPort16(*screen.vga, 0x3D4, 0xBF << 8 | 0x18);
    screen.Scan(8);  // cursor hidden
    screen.ExpectCell(0, 0, 'T', Yellow, Blue);
    screen.ExpectCell(1, 0, 'U', Yellow, Blue);
    screen.ExpectCell(12, 0, 'B', LightGrey, Black);
}

// Preset Row Scan 5: the first row of cells starts at its sixth line, so the
// text is 5 lines higher and the next row follows at line 11.
TEST(TextScanOut, PresetRowScanScrollsTheTextUpByLines) {
    TextScreen screen;
    screen.Put(0, 0, 0xDB, 0x07);
    screen.Put(1, 0, 'P', 0x07);
    WriteVgaPort16(*screen.vga, 0x3D4, 0x05 << 8 | 0x08);
    const Picture& picture = screen.Scan(8);
    for (int line = 0; line < 11; ++line) {
        ASSERT_EQ(PixelAt(picture, 3, line), LightGrey) << line;
    }
    for (int line = 11; line < 27; ++line) {
        for (int dot = 0; dot < 8; ++dot) {
            const bool lit = (TextFont['P'][line - 11] >> (7 - dot) & 1) != 0;
            ASSERT_EQ(PixelAt(picture, dot, line), lit ? LightGrey : Black) << line << "," << dot;
        }
    }
}

TEST(TextScanOut, BlueOnBlackIsUnderlinedOnTheUnderlineLocationLine) {
    TextScreen screen;
    screen.Put(0, 1, ' ', 0x01);
    screen.Put(0, 2, ' ', 0x02);
    WriteVgaPort16(*screen.vga, 0x3D4, 0x0F14);  // line 15 (the BIOS leaves 31: none)
    const Picture& picture = screen.Scan(8);
    for (int dot = 0; dot < CellWidth; ++dot) {
        EXPECT_EQ(PixelAt(picture, CellWidth + dot, 15), Blue) << dot;
        EXPECT_EQ(PixelAt(picture, CellWidth + dot, 14), Black) << dot;
        EXPECT_EQ(PixelAt(picture, 2 * CellWidth + dot, 15), Black) << dot;
    }
}

TEST(TextScanOut, AttributeBit3PicksBetweenTheTwoFontMaps) {
    TextScreen screen;
    // Map A is font block 1 (plane 2 at 4000h), map B stays block 0.
    WriteVgaPort16(*screen.vga, 0x3C4, 0x0403);
    for (unsigned row = 0; row < 16; ++row) {
        SetPlaneByte(*screen.vga, 2, static_cast<std::uint16_t>(0x4000 + 'A' * 32 + row), 0xFF);
    }
    screen.Put(0, 0, 'A', 0x0F);  // bit 3 set: map A, a solid block
    screen.Put(0, 1, 'A', 0x07);  // bit 3 clear: map B, the letter
    const Picture& picture = screen.Scan(8);
    for (int line = 0; line < CellHeight; ++line) {
        for (int dot = 0; dot < 8; ++dot) {
            ASSERT_EQ(PixelAt(picture, dot, line), White) << line << "," << dot;
        }
    }
    screen.ExpectCell(0, 1, 'A', LightGrey, Black);
}

TEST(TextScanOut, ScreenOffThePaletteSourceBitAndThePelMaskActAsInGraphics) {
    TextScreen screen;
    screen.Put(5, 5, 0xDB, 0x1E);
    auto everywhere = [&](Rgb colour) {
        const Picture& picture = screen.Scan(8);
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                if (PixelAt(picture, x, y) != colour) return false;
            }
        }
        return true;
    };
    // Screen off: black, the text still there.
    WriteVgaPort16(*screen.vga, 0x3C4, 0x2001);
    EXPECT_TRUE(everywhere(Black));
    WriteVgaPort16(*screen.vga, 0x3C4, 0x0001);
    screen.Scan(8);
    screen.ExpectCell(5, 5, 0xDB, Yellow, Blue, true);
    // The palette source bit clear: the overscan colour (DAC entry 14h,
    // brown). The flip-flop to "index" first, as a read of 3DAh sends it.
    ResetAttributeFlipFlop(screen.vga->attribute);
    WriteVgaPort8(*screen.vga, 0x3C0, 0x11);
    WriteVgaPort8(*screen.vga, 0x3C0, 0x14);
    EXPECT_TRUE(everywhere(Brown));
    WriteVgaPort8(*screen.vga, 0x3C0, 0x20);
    // A PEL mask of 07h: yellow (entry 3Eh) becomes entry 06h, red and green
    // at two thirds; blue (01h) stays.
    WriteVgaPort8(*screen.vga, 0x3C6, 0x07);
    screen.Scan(8);
    screen.ExpectCell(5, 5, 0xDB, Rgb{170, 170, 0}, Blue, true);
}

TEST(Teletype, WritesAtTheCursorAndMovesItOnAsTheBiosDoes) {
    TextScreen screen;
    screen.Put(0, 2, ' ', 0x1E);
    screen.Type("Portrait\r\n");
    EXPECT_EQ(screen.Row(0), "Portrait");
    // The character goes in; the cell keeps its attribute.
    EXPECT_EQ(PlaneByte(*screen.vga, 1, 4), 0x1E);
    EXPECT_EQ(screen.bios.cursorRow, 1);
    EXPECT_EQ(screen.bios.cursorColumn, 0);
    EXPECT_EQ(screen.CursorLocation(), 80u);
    // BS goes back one, BEL writes nothing, LF alone keeps the column.
    screen.Type("ab\bc\a\nd");
    EXPECT_EQ(screen.Row(1), "ac");
    EXPECT_EQ(screen.Row(2), "  d");
    EXPECT_EQ(screen.CursorLocation(), 2u * 80u + 3u);
    // Past the last column, the next row.
    screen.Type("\r\n" + std::string(80, 'w') + "x");
    EXPECT_EQ(screen.Row(3), std::string(80, 'w'));
    EXPECT_EQ(screen.Row(4), "x");
    // The cursor is placed on the BIOS's page 0, wherever a program has
    // moved the CRTC's start address.
    WriteVgaPort16(*screen.vga, 0x3D4, 80 << 8 | 0x0D);
    screen.Type("y");
    EXPECT_EQ(screen.CursorLocation(), 4u * 80u + 2u);
}

TEST(Teletype, PastTheLastRowScrollsTheTextUpAndLeavesTheFontAlone) {
    TextScreen screen;
    for (int line = 0; line < 25; ++line) {
        screen.Type("line " + std::to_string(line) + (line < 24 ? "\r\n" : ""));
    }
    EXPECT_EQ(screen.Row(0), "line 0");
    screen.Type("\r\nlast");
    EXPECT_EQ(screen.Row(0), "line 1");
    EXPECT_EQ(screen.Row(23), "line 24");
    EXPECT_EQ(screen.Row(24), "last");
    EXPECT_EQ(screen.bios.cursorRow, 24);
    EXPECT_EQ(screen.CursorLocation(), 24u * 80u + 4u);
    // Plane 2 shares the offsets of the first rows: the font is intact.
    for (unsigned c = 0; c < 256; ++c) {
        for (unsigned row = 0; row < 16; ++row) {
            ASSERT_EQ(PlaneByte(*screen.vga, 2, static_cast<std::uint16_t>(c * 32 + row)), TextFont[c][row]);
        }
    }
    screen.Scan(8);
    screen.ExpectCell(24, 0, 'l', LightGrey, Black);
}

}  // namespace
