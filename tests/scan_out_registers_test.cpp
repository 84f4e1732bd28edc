// What the registers beyond addressing do to the picture: the PEL mask,
// screen off, the palette address source bit, the split screen and panning.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "display/unchained_mode.h"
#include "platform/pc/vga/scan_out.h"
#include "tests/vga_test_machine.h"

namespace {

constexpr int PatternRows = 400;

// Pixel x of memory row y (80 bytes a row, plane x % 4) has this index;
// every neighbour differs, so a shift by a pixel or a row shows.
std::uint8_t PatternIndex(int x, int y) { return static_cast<std::uint8_t>(x * 7 + y * 13); }

void WriteAttribute(std::uint8_t index, std::uint8_t value) {
    (void)ReadPort8(0x3DA);
    WritePort8(0x3C0, static_cast<std::uint8_t>(index | 0x20));
    WritePort8(0x3C0, value);
}

class ScanOutRegisters : public VgaTestMachine {
protected:
    ScanOutRegisters() {
        InitUnchainedMode();
        // Entry i is (i & 63, i >> 2, 0): every index its own colour.
        WritePort8(0x3C8, 0);
        for (unsigned i = 0; i < 256; ++i) {
            WritePort8(0x3C9, static_cast<std::uint8_t>(i & 63));
            WritePort8(0x3C9, static_cast<std::uint8_t>(i >> 2));
            WritePort8(0x3C9, 0);
        }
        for (std::uint8_t plane = 0; plane < 4; ++plane) {
            WriteIndexed(0x3C4, 0x02, static_cast<std::uint8_t>(1u << plane));
            for (int y = 0; y < PatternRows; ++y) {
                for (int column = 0; column < 80; ++column) {
                    WriteAreaByte(DisplayMemory, static_cast<std::uint16_t>(80 * y + column),
                                  PatternIndex(4 * column + plane, y));
                }
            }
        }
        WriteIndexed(0x3C4, 0x02, 0x0F);
    }

    const Picture& Shown() {
        ScanOut(Vga(), 0, *picture);
        return *picture;
    }

    // The DAC index a pixel shows, decoded from its colour.
    static int IndexAt(const Picture& shown, int x, int y) {
        const std::uint8_t* rgb = &shown.rgb.data()[(y * shown.width + x) * 3];
        return (rgb[1] >> 2) << 2 | ((rgb[0] >> 2) & 3);
    }

    // The pattern pixel `pixels` on from the start of memory row `row`, as
    // the address counter runs on across rows.
    static int PatternAtPixel(int row, int pixels) {
        return PatternIndex(pixels % PictureWidth, row + pixels / PictureWidth);
    }

    std::unique_ptr<Picture> picture = std::make_unique<Picture>();
};

TEST_F(ScanOutRegisters, PelMaskAndsEveryPixelBeforeTheLookUp) {
    WritePort8(0x3C6, 0x6C);
    const Picture& shown = Shown();
    for (int y = 0; y < PictureHeight; ++y) {
        for (int x = 0; x < PictureWidth; ++x) {
            ASSERT_EQ(IndexAt(shown, x, y), PatternIndex(x, y) & 0x6C) << x << "," << y;
        }
    }
}

TEST_F(ScanOutRegisters, ScreenOffIsBlackWithMemoryStillOpen) {
    WriteIndexed(0x3C4, 0x01, static_cast<std::uint8_t>(Vga().sequencer.clockingMode | 0x20));
    for (std::uint8_t byte : Shown().rgb) {
        ASSERT_EQ(byte, 0);
    }
    WriteAreaByte(DisplayMemory, 0, 0x55);
    WriteIndexed(0x3C4, 0x01, 0x01);
    const Picture& shown = Shown();
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(IndexAt(shown, x, 0), 0x55) << x;
    }
    EXPECT_EQ(IndexAt(shown, 4, 0), PatternIndex(4, 0));
}

TEST_F(ScanOutRegisters, PaletteSourceClearShowsTheOverscanColour) {
    WriteAttribute(0x11, 0x28);
    (void)ReadPort8(0x3DA);
    WritePort8(0x3C0, 0x00);
    const Picture& shown = Shown();
    for (int y = 0; y < PictureHeight; ++y) {
        for (int x = 0; x < PictureWidth; ++x) {
            ASSERT_EQ(IndexAt(shown, x, y), 0x28) << x << "," << y;
        }
    }
    (void)ReadPort8(0x3DA);
    WritePort8(0x3C0, 0x20);
    EXPECT_EQ(IndexAt(Shown(), 5, 5), PatternIndex(5, 5));
}

struct SplitCase {
    const char* name;
    std::uint8_t lineCompare;
    std::uint8_t overflow;  // bit 4: Line Compare bit 8 (the rest is write-protected)
    std::uint8_t maximumScanLine;  // bit 6: Line Compare bit 9
    int firstLowerLine;  // the first scan line from offset 0; 400 for none
};

void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }

class SplitScreen : public ScanOutRegisters, public ::testing::WithParamInterface<SplitCase> {};

// Memory row r is scan lines 2r and 2r + 1; the lines after the compare
// line restart at offset 0, the lines above show from the start address. A
// split on an odd line makes the two lines of a row differ: the picture then
// has all 400.
TEST_P(SplitScreen, LinesBelowTheCompareLineScanFromOffsetZero) {
    const SplitCase& c = GetParam();
    constexpr int StartRow = 100;
    WriteIndexed(0x3D4, 0x0C, (80 * StartRow) >> 8);
    WriteIndexed(0x3D4, 0x0D, (80 * StartRow) & 0xFF);
    WriteIndexed(0x3D4, 0x07, c.overflow);
    WriteIndexed(0x3D4, 0x09, c.maximumScanLine);
    WriteIndexed(0x3D4, 0x18, c.lineCompare);
    const Picture& shown = Shown();
    ASSERT_EQ(shown.height, c.firstLowerLine % 2 == 0 ? 200 : 400);
    for (int line = 0; line < 400; ++line) {
        const int row = line < c.firstLowerLine ? StartRow + line / 2 : (line - c.firstLowerLine) / 2;
        const int y = line * shown.height / 400;
        for (int x = 0; x < PictureWidth; ++x) {
            ASSERT_EQ(IndexAt(shown, x, y), PatternIndex(x, row)) << x << "," << line;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    LineCompare, SplitScreen,
    ::testing::Values(SplitCase{"ModeSetLeavesNone", 0xFF, 0x1F, 0x41, 400},
                      SplitCase{"BitsEightAndNineClear", 0xA1, 0x00, 0x01, 162},
                      SplitCase{"BitEightFromOverflow", 0x2D, 0x1F, 0x01, 302},
                      SplitCase{"BitNineFromMaximumScanLine", 0xA1, 0x00, 0x41, 400},
                      SplitCase{"CompareOnAnEvenLineSplitsWithinARow", 0xA0, 0x00, 0x01, 161}),
    [](const auto& param) { return std::string(param.param.name); });

struct PanningCase {
    const char* name;
    std::uint8_t startAddressLow;
    std::uint8_t presetRowScan;  // bits 5-6: byte panning, in character clocks
    std::uint8_t pixelPanning;
    int shift;  // in pixels
};

void PrintTo(const PanningCase& c, std::ostream* os) { *os << c.name; }

class Panning : public ScanOutRegisters, public ::testing::WithParamInterface<PanningCase> {};

TEST_P(Panning, ShiftsThePictureLeftByWholePixels) {
    const PanningCase& c = GetParam();
    WriteIndexed(0x3D4, 0x0D, c.startAddressLow);
    WriteIndexed(0x3D4, 0x08, c.presetRowScan);
    WriteAttribute(0x13, c.pixelPanning);
    const Picture& shown = Shown();
    for (int y = 0; y < PictureHeight; ++y) {
        for (int x = 0; x < PictureWidth; ++x) {
            ASSERT_EQ(IndexAt(shown, x, y), PatternAtPixel(y, x + c.shift)) << x << "," << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Registers, Panning,
    ::testing::Values(PanningCase{"None", 0, 0x00, 0, 0},
                      PanningCase{"PixelPanningTwoIsOnePixel", 0, 0x00, 2, 1},
                      PanningCase{"PixelPanningSixIsThreePixels", 0, 0x00, 6, 3},
                      PanningCase{"StartAddressStepIsFourPixels", 1, 0x00, 0, 4},
                      PanningCase{"BytePanningStepIsFourPixels", 0, 0x20, 0, 4},
                      PanningCase{"AllTogether", 1, 0x40, 4, 14}),
    [](const auto& param) { return std::string(param.param.name); });

// Mode Control bit 5 keeps the lower part of a split screen still while the
// upper part pans; clear, both parts pan.
TEST_F(ScanOutRegisters, PanningCompatibilityLeavesTheSplitUnpanned) {
    WriteIndexed(0x3D4, 0x07, 0x00);
    WriteIndexed(0x3D4, 0x09, 0x01);
    WriteIndexed(0x3D4, 0x18, 0xA1);
    WriteAttribute(0x13, 0x04);
    for (const bool compatibility : {false, true}) {
        WriteAttribute(0x10, compatibility ? 0x61 : 0x41);
        const Picture& shown = Shown();
        EXPECT_EQ(IndexAt(shown, 0, 80), PatternAtPixel(80, 2)) << compatibility;
        EXPECT_EQ(IndexAt(shown, 0, 81), PatternAtPixel(0, compatibility ? 0 : 2)) << compatibility;
    }
}

struct PortWrite {
    std::uint16_t port;
    std::uint8_t value;
};

struct PresentCase {
    const char* name;
    std::vector<PortWrite> writes;
};

void PrintTo(const PresentCase& c, std::ostream* os) { *os << c.name; }

class LatestFrame : public MachineHost {
public:
    void OnFrame(const PresentedFrame& frame) override { hash = frame.hash; }
    std::uint64_t hash = 0;
};

class PictureChangingWrites : public ::testing::TestWithParam<PresentCase> {};

// A register write that changes the picture must make the machine scan it
// out again at the next display end, or the change is never presented.
TEST_P(PictureChangingWrites, ArePresentedAtTheNextDisplayEnd) {
    const PresentCase& c = GetParam();
    LatestFrame host;
    Machine machine(ClockKind::Virtual, host);
    const Machine::Binding binding(machine);
    SetVideoMode(0x13);
    for (std::uint16_t offset = 0; offset < 3200; ++offset) {
        WriteAreaByte(DisplayMemory, offset, 0x0F);
    }
    // Two refreshes: the beam had passed those rows when they were written,
    // so the first refresh still shows them black.
    machine.AdvanceTime(40'000'000);
    const std::uint64_t before = host.hash;
    (void)ReadPort8(0x3DA);  // the attribute flip-flop to "index"
    for (const PortWrite& write : c.writes) {
        WritePort8(write.port, write.value);
    }
    // Two refreshes again: in the first the beam may be below those rows.
    machine.AdvanceTime(40'000'000);
    EXPECT_NE(host.hash, before);
}

INSTANTIATE_TEST_SUITE_P(Registers, PictureChangingWrites,
                         ::testing::Values(PresentCase{"ScreenOff", {{0x3C4, 0x01}, {0x3C5, 0x21}}},
                                           PresentCase{"PelMask", {{0x3C6, 0x00}}},
                                           PresentCase{"PixelPanning", {{0x3C0, 0x33}, {0x3C0, 0x02}}},
                                           PresentCase{"PaletteSourceClear", {{0x3C0, 0x00}}},
                                           PresentCase{"LineCompare", {{0x3D4, 0x09}, {0x3D5, 0x01}, {0x3D4, 0x18}, {0x3D5, 0x05}}}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
