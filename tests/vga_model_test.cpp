/*
 * Drives the modelled VGA through its ports and display memory, then looks at what lands in the
 * planes, the DAC table and the scanned-out picture. A 16-bit port write carries the register
 * index in its low byte and the value in its high byte, which is how the tests pick an addressing
 * mode before touching memory. Each test builds its own adapter, so no register or plane carries
 * over. The scan-out tests share one pattern builder.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "display/hardware.h"
#include "platform/pc/vga/scan_out.h"
#include "platform/pc/vga/vga_adapter.h"
#include "platform/pc/vga/video_bios.h"

namespace {

struct WriteCase {
    const char* name;
    std::uint8_t memoryMode;
    std::uint8_t mapMask;
    std::uint16_t offset;
    // Where the byte must land: plane bit set -> written at planeOffset.
    std::uint8_t planesWritten;
    // Chain-4 clears the two low address bits, which choose the plane, and odd/even mode clears
    // the lowest one: 1235 becomes 1232 or 1234.
    std::uint16_t planeOffset;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of WriteCase.
void PrintTo(const WriteCase& c, std::ostream* out) { *out << c.name; }

class DisplayWrites : public ::testing::TestWithParam<WriteCase> {};

TEST_P(DisplayWrites, LandInTheEnabledPlanesAtTheAddressingModesOffset) {
    const WriteCase& c = GetParam();
    auto vga = std::make_unique<VgaAdapter>();
    WriteVgaPort16(*vga, 0x3C4, static_cast<std::uint16_t>(c.memoryMode << 8 | 0x04));
    WriteVgaPort16(*vga, 0x3C4, static_cast<std::uint16_t>(c.mapMask << 8 | 0x02));
    WriteDisplayByte(*vga, c.offset, 0x5A);
    for (unsigned plane = 0; plane < 4; ++plane) {
        const bool expected = (c.planesWritten >> plane & 1u) != 0;
        EXPECT_EQ(PlaneByte(*vga, plane, c.planeOffset) == 0x5A, expected) << "plane " << plane;
        // Counts stray non-zero bytes, which relies on a new adapter's planes being zero; a byte
        // written at the right offset and at a wrong one as well fails here.
        int elsewhere = 0;
        for (std::uint32_t i = 0; i < PlaneBytes; ++i) {
            elsewhere += i != c.planeOffset && PlaneByte(*vga, plane, static_cast<std::uint16_t>(i)) != 0;
        }
        EXPECT_EQ(elsewhere, 0) << "plane " << plane;
    }
}

// With memory mode 0x0E, offset 1235 is 4 * 308 + 3: plane 3 (mask 0x08) at 1232, and map mask
// 0x07 lacks that bit, so nothing is written. With 0x02, an even address goes to planes 0 and 2
// (0x05), an odd one to planes 1 and 3 (0x0A). Map mask 0x82 counts only by its low four bits,
// leaving plane 1. The names become part of the test names, so they must be unique and
// alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    AddressingModes, DisplayWrites,
    ::testing::Values(
        WriteCase{"PlanarAllPlanes", 0x06, 0x0F, 1234, 0x0F, 1234},
        WriteCase{"PlanarOnePlane", 0x06, 0x04, 1234, 0x04, 1234},
        WriteCase{"PlanarNoPlane", 0x06, 0x00, 1234, 0x00, 1234},
        WriteCase{"MapMaskHighBitsIgnored", 0x06, 0x82, 65535, 0x02, 65535},
        WriteCase{"Chain4PicksPlaneFromLowBits", 0x0E, 0x0F, 1235, 0x08, 1232},
        WriteCase{"Chain4StillGatedByMapMask", 0x0E, 0x07, 1235, 0x00, 1232},
        WriteCase{"OddEvenEvenAddress", 0x02, 0x0F, 1234, 0x05, 1234},
        WriteCase{"OddEvenOddAddress", 0x02, 0x0F, 1235, 0x0A, 1234}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(DisplayReads, ComeFromTheReadMapPlaneOrChain4Plane) {
    auto vga = std::make_unique<VgaAdapter>();
    for (unsigned plane = 0; plane < 4; ++plane) {
        SetPlaneByte(*vga, plane, 100, static_cast<std::uint8_t>(10 + plane));
    }
    WriteVgaPort16(*vga, 0x3C4, 0x0604);
    for (std::uint8_t plane = 0; plane < 4; ++plane) {
        WriteVgaPort16(*vga, 0x3CE, static_cast<std::uint16_t>(plane << 8 | 0x04));
        EXPECT_EQ(ReadDisplayByte(*vga, 100), 10 + plane);
    }
    WriteVgaPort16(*vga, 0x3C4, 0x0E04);
    // The read map still selects plane 3 after the loop, so 12 rather than 13 shows that chain-4
    // takes the plane from the address: 102 & 3 = 2.
    EXPECT_EQ(ReadDisplayByte(*vga, 102), 12);  // plane 2 at offset 100
}

TEST(Dac, ThreeValuesMakeAnEntryThenTheIndexAdvancesAndWraps) {
    auto vga = std::make_unique<VgaAdapter>();
    WriteVgaPort8(*vga, 0x3C8, 255);
    for (std::uint8_t value : {0xFF, 0x40, 0x3F, 1, 2, 3, 4}) {
        WriteVgaPort8(*vga, 0x3C9, value);
    }
    // Upper two bits of each value are lost; 255 wraps to 0.
    EXPECT_EQ(vga->dac.entries[255].red, 0x3F);
    EXPECT_EQ(vga->dac.entries[255].green, 0x00);
    EXPECT_EQ(vga->dac.entries[255].blue, 0x3F);
    EXPECT_EQ(vga->dac.entries[0].red, 1);
    EXPECT_EQ(vga->dac.entries[0].blue, 3);
    // The fourth value sits in the latch: entry 1 is unchanged so far.
    EXPECT_EQ(vga->dac.entries[1].red, 0);
    // A new write index restarts at red.
    WriteVgaPort8(*vga, 0x3C8, 7);
    // If the latched 4 survived the index write, it would be taken as red and the 9 as green.
    for (std::uint8_t value : {9, 8, 7}) {
        WriteVgaPort8(*vga, 0x3C9, value);
    }
    EXPECT_EQ(vga->dac.entries[7].red, 9);
    EXPECT_EQ(vga->dac.entries[7].blue, 7);
}

TEST(VideoBios, Mode13hLeavesTheRegistersAndTableOfAVgaBios) {
    auto vga = std::make_unique<VgaAdapter>();
    SetPlaneByte(*vga, 3, 60000, 9);
    BiosVideoState bios;
    BiosSetVideoMode(*vga, bios, 0x13);
    EXPECT_EQ(vga->sequencer.memoryMode, 0x0E);
    EXPECT_EQ(vga->sequencer.mapMask, 0x0F);
    EXPECT_EQ(vga->crtc.offset, 0x28);
    // Doubleword addressing is on here and byte mode (bit 6 of mode control) is off: the two
    // settings that the unchained pattern below changes.
    EXPECT_EQ(vga->crtc.underlineLocation, 0x40);
    EXPECT_EQ(vga->crtc.modeControl, 0xA3);
    EXPECT_EQ(vga->crtc.maximumScanLine, 0x41);
    EXPECT_EQ(vga->graphics.readMapSelect, 0);
    EXPECT_EQ(PlaneByte(*vga, 3, 60000), 0);
    // EGA colours first, a grey ramp after, blacks at the end.
    EXPECT_EQ(vga->dac.entries[0].red + vga->dac.entries[0].green + vga->dac.entries[0].blue, 0);
    EXPECT_EQ(vga->dac.entries[1].blue, 42);
    EXPECT_EQ(vga->dac.entries[15].green, 63);
    EXPECT_EQ(vga->dac.entries[31].red, 63);
    EXPECT_EQ(vga->dac.entries[32].blue, 63);
    EXPECT_EQ(vga->dac.entries[40].red, 63);  // first hue ring reaches red
    EXPECT_EQ(vga->dac.entries[250].green, 0);
    BiosSetVideoMode(*vga, bios, 0x03);
    EXPECT_EQ(bios.mode, 0x03);
    EXPECT_EQ(bios.cursorRow, 0);
    EXPECT_EQ(bios.cursorColumn, 0);
}

// A picture in which every pixel's index encodes its position, written
// through the program's unchained settings.
std::unique_ptr<VgaAdapter> UnchainedTestPattern(bool setUnderline, bool setModeControl) {
    auto vga = std::make_unique<VgaAdapter>();
    BiosVideoState bios;
    // The mode set has to come first: it clears display memory and reloads the DAC, which would
    // wipe the pattern and its colours.
    BiosSetVideoMode(*vga, bios, 0x13);
    WriteVgaPort16(*vga, 0x3C4, 0x0604);
    // Index 0x14 with 0 turns doubleword addressing off, and index 0x17 with 0xE3 turns byte mode
    // on; scan-out needs both to step one plane byte per four pixels.
    if (setUnderline) WriteVgaPort16(*vga, 0x3D4, 0x0014);
    if (setModeControl) WriteVgaPort16(*vga, 0x3D4, 0xE317);
    for (unsigned i = 0; i < 256; ++i) {
        // Red holds the low six bits and green the top six, so each index has a colour of its own:
        // 200 becomes red 8, green 50.
        vga->dac.entries[i] = {static_cast<std::uint8_t>(i & 63), static_cast<std::uint8_t>(i >> 2), 0};
    }
    for (int y = 0; y < PictureHeight; ++y) {
        for (int x = 0; x < PictureWidth; ++x) {
            // Pixel (5, 2) goes to plane 1 at offset 161 with the value 35 + 26 = 61; sums above
            // 255 wrap in the cast.
            SetPlaneByte(*vga, x % 4, static_cast<std::uint16_t>(80 * y + x / 4), static_cast<std::uint8_t>(x * 7 + y * 13));
        }
    }
    return vga;
}

TEST(ScanOut, UnchainedByteModeShowsPixelXYFromPlaneXMod4AtOffset80YPlusXDiv4) {
    auto vga = UnchainedTestPattern(true, true);
    auto picture = std::make_unique<Picture>();
    ScanOut(*vga, 0, *picture);
    for (int y = 0; y < PictureHeight; ++y) {
        for (int x = 0; x < PictureWidth; ++x) {
            // Must stay the same formula as in UnchainedTestPattern.
            const auto index = static_cast<std::uint8_t>(x * 7 + y * 13);
            const std::uint8_t* rgb = &picture->rgb.data()[(y * PictureWidth + x) * 3];
            ASSERT_EQ(rgb[0], ExpandDacValue(index & 63)) << x << "," << y;
            ASSERT_EQ(rgb[1], ExpandDacValue(static_cast<std::uint8_t>(index >> 2))) << x << "," << y;
        }
    }
}

TEST(ScanOut, StartAddressAndOffsetMoveThePicture) {
    auto vga = UnchainedTestPattern(true, true);
    auto base = std::make_unique<Picture>();
    ScanOut(*vga, 0, *base);
    WriteVgaPort16(*vga, 0x3D4, 0x000C);
    WriteVgaPort16(*vga, 0x3D4, 0x500D);  // start one row (80 bytes) down
    auto moved = std::make_unique<Picture>();
    ScanOut(*vga, 0, *moved);
    // Row n of the moved picture must equal row n + 1 of the base; the last row is left out
    // because it scans memory below the pattern.
    EXPECT_EQ(0, std::memcmp(moved->rgb.data(), base->rgb.data() + PictureWidth * 3, (PictureHeight - 1) * PictureWidth * 3));
}

TEST(ScanOut, AMissingAddressingWriteShowsAWrongPicture) {
    auto right = std::make_unique<Picture>();
    ScanOut(*UnchainedTestPattern(true, true), 0, *right);
    for (auto [underline, modeControl] : {std::pair{false, true}, {true, false}, {false, false}}) {
        auto wrong = std::make_unique<Picture>();
        ScanOut(*UnchainedTestPattern(underline, modeControl), 0, *wrong);
        EXPECT_NE(PictureHash(*wrong), PictureHash(*right)) << underline << modeControl;
    }
}

}  // namespace
