// The picture's size and lines from the registers: the 16-colour modes'
// planar pixels through the palette, the unchained layouts a program makes
// from mode 13h, and the 400 lines shown whole when their pairs differ.
#include <gtest/gtest.h>

#include <memory>

#include "platform/pc/vga/scan_out.h"
#include "platform/pc/vga/video_bios.h"

namespace {

struct Rgb {
    std::uint8_t r, g, b;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "(" << int{c.r} << ", " << int{c.g} << ", " << int{c.b} << ")";
}

// The 16 colours every 16-colour mode's palette and DAC give, 8 bits a channel.
constexpr Rgb Standard[16] = {
    {0, 0, 0},      {0, 0, 170},    {0, 170, 0},    {0, 170, 170},  {170, 0, 0},    {170, 0, 170},
    {170, 85, 0},   {170, 170, 170}, {85, 85, 85},  {85, 85, 255},  {85, 255, 85},  {85, 255, 255},
    {255, 85, 85},  {255, 85, 255}, {255, 255, 85}, {255, 255, 255},
};

Rgb PixelAt(const Picture& picture, int x, int y) {
    const std::uint8_t* p = picture.rgb.data() + 3 * (y * picture.width + x);
    return {p[0], p[1], p[2]};
}

struct PlanarCase {
    const char* name;
    std::uint8_t mode;
    int width;
    int memoryRows;   // the rows a program draws
    int pictureRows;  // the picture's: double scan's pairs of lines halved
};

void PrintTo(const PlanarCase& c, std::ostream* os) { *os << c.name; }

class SixteenColourMode : public ::testing::TestWithParam<PlanarCase> {};

// Pixel (x, y) has colour (x / 3 + y) mod 16: every row differs from the
// one above, and every colour of the palette shows.
TEST_P(SixteenColourMode, ShowsPlanarPixelsThroughThePalette) {
    const PlanarCase& c = GetParam();
    auto vga = std::make_unique<VgaAdapter>();
    BiosVideoState bios;
    BiosSetVideoMode(*vga, bios, c.mode);
    const int bytesPerRow = c.width / 8;
    const auto colourAt = [](int x, int y) { return (x / 3 + y) % 16; };
    for (int y = 0; y < c.memoryRows; ++y) {
        for (int x = 0; x < c.width; ++x) {
            for (unsigned plane = 0; plane < 4; ++plane) {
                const auto offset = static_cast<std::uint16_t>(y * bytesPerRow + x / 8);
                const unsigned bit = (colourAt(x, y) >> plane & 1) << (7 - x % 8);
                SetPlaneByte(*vga, plane, offset, static_cast<std::uint8_t>(PlaneByte(*vga, plane, offset) | bit));
            }
        }
    }
    Picture picture;
    ScanOut(*vga, 0, picture);
    ASSERT_EQ(picture.width, c.width);
    ASSERT_EQ(picture.height, c.pictureRows);
    for (int y = 0; y < c.pictureRows; ++y) {
        const int row = y * c.memoryRows / c.pictureRows;
        for (int x = 0; x < c.width; ++x) {
            ASSERT_EQ(PixelAt(picture, x, y), Standard[colourAt(x, row)]) << x << "," << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(VideoBios, SixteenColourMode,
                         ::testing::Values(PlanarCase{"Mode0Dh", 0x0D, 320, 200, 200},
                                           PlanarCase{"Mode0Eh", 0x0E, 640, 200, 200},
                                           PlanarCase{"Mode10h", 0x10, 640, 350, 350},
                                           PlanarCase{"Mode12h", 0x12, 640, 480, 480}),
                         [](const auto& param) { return std::string(param.param.name); });

// Mode 13h unchained, then the CRTC reprogrammed as programs do for more
// lines or more columns.
struct LayoutCase {
    const char* name;
    std::uint8_t miscOutput;
    std::uint8_t crtc[CrtcRegisterCount];
    int width;
    int height;
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class UnchainedLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(UnchainedLayout, AppearsAsProgrammed) {
    const LayoutCase& c = GetParam();
    auto vga = std::make_unique<VgaAdapter>();
    BiosVideoState bios;
    BiosSetVideoMode(*vga, bios, 0x13);
    vga->sequencer.memoryMode = 0x06;
    vga->miscOutput = c.miscOutput;
    LoadCrtcRegisters(vga->crtc, c.crtc);
    // Byte addressing: memory row r starts at r * width / 4 in each plane;
    // every row's pixels differ from the row above.
    const int bytesPerRow = c.width / 4;
    for (int y = 0; y < c.height; ++y) {
        for (int x = 0; x < c.width; ++x) {
            SetPlaneByte(*vga, static_cast<unsigned>(x % 4), static_cast<std::uint16_t>(y * bytesPerRow + x / 4),
                         static_cast<std::uint8_t>(x + y));
        }
    }
    Picture picture;
    ScanOut(*vga, 0, picture);
    ASSERT_EQ(picture.width, c.width);
    ASSERT_EQ(picture.height, c.height);
    const std::uint8_t* last = picture.rgb.data() + 3 * ((c.height - 1) * c.width + c.width - 1);
    const DacEntry& expected = vga->dac.entries[static_cast<std::uint8_t>(c.width - 1 + c.height - 1)];
    EXPECT_EQ(last[0], ExpandDacValue(expected.red));
    EXPECT_EQ(last[1], ExpandDacValue(expected.green));
    EXPECT_EQ(last[2], ExpandDacValue(expected.blue));
}

INSTANTIATE_TEST_SUITE_P(
    FromMode13h, UnchainedLayout,
    ::testing::Values(
        // 480 lines, each row drawn twice: 240 rows.
        LayoutCase{"Rows240",
                   0xE3,
                   {0x5F, 0x4F, 0x50, 0x82, 0x54, 0x80, 0x0D, 0x3E, 0x00, 0x41, 0x00, 0x00, 0x00,
                    0x00, 0x00, 0x00, 0xEA, 0xAC, 0xDF, 0x28, 0x00, 0xE7, 0x06, 0xE3, 0xFF},
                   320,
                   240},
        // 90 character clocks on the 28 MHz clock, 480 lines of a row each.
        LayoutCase{"Columns360Rows480",
                   0xE7,
                   {0x6B, 0x59, 0x5A, 0x8E, 0x5E, 0x8A, 0x0D, 0x3E, 0x00, 0x40, 0x00, 0x00, 0x00,
                    0x00, 0x00, 0x00, 0xEA, 0xAC, 0xDF, 0x2D, 0x00, 0xE7, 0x06, 0xE3, 0xFF},
                   360,
                   480}),
    [](const auto& param) { return std::string(param.param.name); });

// Mode 13h with Maximum Scan Line 40h: every line a row of its own, 400
// rows from memory, no pair alike.
TEST(ScanLines, FourHundredDistinctLinesAreAllShown) {
    auto vga = std::make_unique<VgaAdapter>();
    BiosVideoState bios;
    BiosSetVideoMode(*vga, bios, 0x13);
    vga->sequencer.memoryMode = 0x06;
    vga->crtc.maximumScanLine = 0x40;
    vga->crtc.underlineLocation = 0x00;
    vga->crtc.modeControl = 0xE3;
    for (int y = 0; y < 400; ++y) {
        for (int column = 0; column < 80; ++column) {
            for (unsigned plane = 0; plane < 4; ++plane) {
                SetPlaneByte(*vga, plane, static_cast<std::uint16_t>(y * 80 + column), static_cast<std::uint8_t>(y));
            }
        }
    }
    Picture picture;
    ScanOut(*vga, 0, picture);
    ASSERT_EQ(picture.width, 320);
    ASSERT_EQ(picture.height, 400);
    for (int y = 0; y < 400; ++y) {
        const DacEntry& entry = vga->dac.entries[static_cast<std::uint8_t>(y)];
        ASSERT_EQ(PixelAt(picture, 17, y).g, ExpandDacValue(entry.green)) << y;
    }
}

}  // namespace
