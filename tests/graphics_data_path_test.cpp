// The Graphics Controller's data path, driven as a program drives it: a read
// loads the four latches, a write goes through the write mode, rotation,
// set/reset, the function and the bit mask, and the Map Mask picks planes.
#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "tests/vga_test_machine.h"

namespace {

using Planes = std::array<std::uint8_t, 4>;

// The latches' source at offset 0; the byte written lands at offset 1.
constexpr Planes LatchSource = {0x0F, 0xF0, 0x3C, 0xA5};
constexpr std::uint8_t Untouched = 0xEE;

struct Setting {
    std::uint8_t index;
    std::uint8_t value;
};

void StorePlanes(std::uint16_t offset, const Planes& planes) {
    for (std::uint8_t plane = 0; plane < 4; ++plane) {
        WriteIndexed(0x3C4, 0x02, static_cast<std::uint8_t>(1u << plane));
        WriteAreaByte(DisplayMemory, offset, planes[plane]);
    }
    WriteIndexed(0x3C4, 0x02, 0x0F);
}

Planes LoadPlanes(std::uint16_t offset) {
    Planes planes{};
    for (std::uint8_t plane = 0; plane < 4; ++plane) {
        WriteIndexed(0x3CE, 0x04, plane);
        planes[plane] = ReadAreaByte(DisplayMemory, offset);
    }
    WriteIndexed(0x3CE, 0x04, 0x00);
    return planes;
}

struct WriteCase {
    const char* name;
    std::vector<Setting> graphics;
    std::uint8_t mapMask;
    std::uint8_t cpuByte;
    Planes expected;
};

void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }

class GraphicsWrites : public VgaTestMachine, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(GraphicsWrites, CombineTheByteSetResetAndLatches) {
    const WriteCase& c = GetParam();
    Unchain();
    StorePlanes(0, LatchSource);
    StorePlanes(1, {Untouched, Untouched, Untouched, Untouched});
    for (const Setting& setting : c.graphics) {
        WriteIndexed(0x3CE, setting.index, setting.value);
    }
    (void)ReadAreaByte(DisplayMemory, 0);
    WriteIndexed(0x3C4, 0x02, c.mapMask);
    WriteAreaByte(DisplayMemory, 1, c.cpuByte);
    // Back to the mode set's plain writes before looking.
    for (const Setting& setting : {Setting{0, 0}, Setting{1, 0}, Setting{3, 0}, Setting{5, 0x40}, Setting{8, 0xFF}}) {
        WriteIndexed(0x3CE, setting.index, setting.value);
    }
    EXPECT_EQ(LoadPlanes(1), c.expected);
    EXPECT_EQ(LoadPlanes(0), LatchSource);
}

INSTANTIATE_TEST_SUITE_P(
    WriteModes, GraphicsWrites,
    ::testing::Values(
        WriteCase{"Mode0PassesTheByte", {}, 0x0F, 0x96, {0x96, 0x96, 0x96, 0x96}},
        WriteCase{"Mode0RotatesRight", {{3, 0x03}}, 0x0F, 0x96, {0xD2, 0xD2, 0xD2, 0xD2}},
        WriteCase{"Mode0SetResetInEnabledPlanes", {{0, 0x05}, {1, 0x03}}, 0x0F, 0x96, {0xFF, 0x00, 0x96, 0x96}},
        WriteCase{"Mode0AndWithTheLatches", {{3, 0x08}}, 0x0F, 0x96, {0x06, 0x90, 0x14, 0x84}},
        WriteCase{"Mode0OrWithTheLatches", {{3, 0x10}}, 0x0F, 0x96, {0x9F, 0xF6, 0xBE, 0xB7}},
        WriteCase{"Mode0XorWithTheLatches", {{3, 0x18}}, 0x0F, 0x96, {0x99, 0x66, 0xAA, 0x33}},
        WriteCase{"Mode0BitMaskKeepsLatchBits", {{8, 0xF0}}, 0x0F, 0x96, {0x9F, 0x90, 0x9C, 0x95}},
        WriteCase{"Mode0AllAtOnce", {{0, 0x04}, {1, 0x05}, {3, 0x0A}, {8, 0xCF}}, 0x0F, 0x96,
                  {0x00, 0xB0, 0x3C, 0xA5}},
        WriteCase{"Mode1CopiesTheLatches", {{5, 0x41}}, 0x0F, 0x96, LatchSource},
        WriteCase{"Mode1IgnoresTheBitMask", {{5, 0x41}, {8, 0x00}}, 0x0F, 0x96, LatchSource},
        WriteCase{"Mode1MapMaskPicksPlanes", {{5, 0x41}}, 0x05, 0x96, {0x0F, Untouched, 0x3C, Untouched}},
        WriteCase{"Mode2SpreadsColourBitsOverPlanes", {{5, 0x42}}, 0x0F, 0x0A, {0x00, 0xFF, 0x00, 0xFF}},
        WriteCase{"Mode2XorUnderTheBitMask", {{5, 0x42}, {3, 0x18}, {8, 0x3C}}, 0x0F, 0x05,
                  {0x33, 0xF0, 0x00, 0xA5}},
        WriteCase{"Mode3RotatedByteMasksSetReset", {{5, 0x43}, {0, 0x06}, {3, 0x02}, {8, 0xF3}}, 0x0F, 0xB4,
                  {0x0E, 0xF1, 0x3D, 0x84}},
        WriteCase{"Mode3OrIgnoresEnableSetReset", {{5, 0x43}, {0, 0x06}, {1, 0x00}, {3, 0x12}, {8, 0xF3}}, 0x0F,
                  0xB4, {0x0F, 0xF1, 0x3D, 0xA5}}),
    [](const auto& param) { return std::string(param.param.name); });

struct Out {
    std::uint16_t port;
    std::uint8_t value;
};

struct PathChangeCase {
    const char* name;
    std::vector<Out> outs;  // byte-wide, as a program's OUT DX, AL
    std::uint16_t writeOffset;
    std::uint8_t cpuByte;
    std::uint16_t planeOffset;
    Planes expected;
};

void PrintTo(const PathChangeCase& c, std::ostream* os) { *os << c.name; }

class PathChangesBetweenWrites : public VgaTestMachine, public ::testing::WithParamInterface<PathChangeCase> {};

// A program that has been storing plain bytes, then changes the data path
// with byte-wide OUTs, has its very next write take the new path.
TEST_P(PathChangesBetweenWrites, TakeEffectAtTheNextWrite) {
    const PathChangeCase& c = GetParam();
    Unchain();
    StorePlanes(c.planeOffset, {Untouched, Untouched, Untouched, Untouched});
    WriteAreaByte(DisplayMemory, 200, 0x11);  // a plain write after the last register change
    WriteAreaByte(DisplayMemory, 201, 0x22);
    (void)ReadAreaByte(DisplayMemory, c.planeOffset);  // the latches: Untouched in every plane
    for (const Out& out : c.outs) {
        WritePort8(out.port, out.value);
    }
    WriteAreaByte(DisplayMemory, c.writeOffset, c.cpuByte);
    WriteIndexed(0x3CE, 0x08, 0xFF);
    Unchain();
    EXPECT_EQ(LoadPlanes(c.planeOffset), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    ByteWideOuts, PathChangesBetweenWrites,
    ::testing::Values(
        PathChangeCase{"BitMask", {{0x3CE, 0x08}, {0x3CF, 0x0F}}, 1, 0x96, 1, {0xE6, 0xE6, 0xE6, 0xE6}},
        PathChangeCase{"WriteModeOne", {{0x3CE, 0x05}, {0x3CF, 0x41}}, 1, 0x96, 1,
                       {Untouched, Untouched, Untouched, Untouched}},
        // Chain-4: offset 5 is plane 1's byte at plane offset 4.
        PathChangeCase{"Chain4", {{0x3C4, 0x04}, {0x3C5, 0x0E}}, 5, 0x96, 4, {Untouched, 0x96, Untouched, Untouched}}),
    [](const auto& param) { return std::string(param.param.name); });

struct CompareCase {
    const char* name;
    std::uint8_t colourCompare;
    std::uint8_t colourDontCare;
    std::uint8_t expected;
};

void PrintTo(const CompareCase& c, std::ostream* os) { *os << c.name; }

class ColourCompareReads : public VgaTestMachine, public ::testing::WithParamInterface<CompareCase> {};

// Pixel b of the byte has colour (bit b of plane 3, 2, 1, 0); read mode 1
// sets bit b where that colour equals Colour Compare in the cared-for planes.
TEST_P(ColourCompareReads, MarkThePixelsOfTheComparedColour) {
    const CompareCase& c = GetParam();
    Unchain();
    StorePlanes(7, LatchSource);
    WriteIndexed(0x3CE, 0x02, c.colourCompare);
    WriteIndexed(0x3CE, 0x07, c.colourDontCare);
    WriteIndexed(0x3CE, 0x05, 0x48);
    EXPECT_EQ(ReadAreaByte(DisplayMemory, 7), c.expected);
}

INSTANTIATE_TEST_SUITE_P(ReadMode1, ColourCompareReads,
                         ::testing::Values(CompareCase{"AllPlanes", 0x05, 0x0F, 0x08},
                                           CompareCase{"Plane3DontCare", 0x05, 0x07, 0x0C},
                                           CompareCase{"AnotherColour", 0x0A, 0x0F, 0x80},
                                           CompareCase{"NoPlaneCaredForMatchesAll", 0x00, 0x00, 0xFF},
                                           CompareCase{"OnePlaneOnly", 0x0F, 0x02, 0xF0}),
                         [](const auto& param) { return std::string(param.param.name); });

// Every CPU read loads all four latches, in chain-4 too, so a mode-X copy
// can read through one addressing mode and write through another.
TEST_F(VgaTestMachine, AChain4ReadLoadsTheLatchesOfItsCell) {
    Unchain();
    StorePlanes(100, {1, 2, 3, 4});
    WriteIndexed(0x3C4, 0x04, 0x0E);  // chain-4 on again
    (void)ReadAreaByte(DisplayMemory, 102);  // plane 2 at plane offset 100
    Unchain();
    WriteIndexed(0x3CE, 0x05, 0x41);
    WriteAreaByte(DisplayMemory, 30, 0);
    WriteIndexed(0x3CE, 0x05, 0x40);
    EXPECT_EQ(LoadPlanes(30), (Planes{1, 2, 3, 4}));
}

}  // namespace
