// The display routines over a fake bus: what they ask of the hardware, in
// order, with no machine under them.
#include <gtest/gtest.h>

#include "display/palette.h"
#include "display/planar_rect.h"
#include "display/retrace.h"
#include "fake_bus.h"

namespace {

constexpr std::uint16_t InputStatus1 = 0x3DA;

// The bytes that successive reads of the status port return, and how many of them WaitRetrace may
// use up.
struct RetraceScript {
    const char* name;
    std::deque<std::uint8_t> statuses;
    std::size_t reads;  // WaitRetrace's reads: until bit 3 is set, then until it clears
};

class WaitRetraceOverABus : public testing::TestWithParam<RetraceScript> {};

TEST_P(WaitRetraceOverABus, ReadsUntilARetraceHasBegunAndEnded) {
    FakeBusScope scope;
    scope.bus.reads[InputStatus1] = GetParam().statuses;
    WaitRetrace();
    // An exact count catches both a wait that stops early and one that reads on. In the first
    // script the fourth read finds bit 3 set, the sixth finds it clear, and the seventh byte stays
    // unread.
    EXPECT_EQ(scope.bus.accesses.size(), GetParam().reads);
    for (const Access& access : scope.bus.accesses) {
        EXPECT_EQ(access.kind, Access::Kind::PortRead);
        EXPECT_EQ(access.where, InputStatus1);
    }
}

// A call made inside a retrace waits only for the rest of it: 09h counts as begun, 08h goes on,
// 01h ends it after three reads.
INSTANTIATE_TEST_SUITE_P(
    Statuses, WaitRetraceOverABus,
    testing::Values(RetraceScript{"InThePicture", {0x00, 0x01, 0x00, 0x09, 0x09, 0x01, 0x00}, 6},
                    RetraceScript{"AlreadyInARetrace", {0x09, 0x08, 0x01}, 3},
                    // Bit 0 alone, horizontal blanking, is no retrace.
                    RetraceScript{"BlankingIsNotARetrace", {0x01, 0x01, 0x08, 0x00}, 4}),
    [](const testing::TestParamInfo<RetraceScript>& param) { return param.param.name; });

TEST(LoadPaletteOverABus, SetsIndexZeroThenWritesTheBlockInOrder) {
    FakeBusScope scope;
    static std::uint8_t block[1000];
    // Multiplying by 7 gives neighbouring bytes different values, so a skipped or repeated byte
    // shows up.
    for (unsigned i = 0; i < sizeof block; ++i) block[i] = static_cast<std::uint8_t>(i * 7);
    LoadPalette(AreaOf(block), 100);
    const std::vector<Access>& accesses = scope.bus.accesses;
    // One index write and 256 entries of three bytes. Since the total is exact, reading the block
    // from ordinary memory must not appear on the bus.
    ASSERT_EQ(accesses.size(), 1u + 768u);
    EXPECT_EQ(accesses[0].kind, Access::Kind::PortWrite8);
    EXPECT_EQ(accesses[0].where, 0x3C8);
    EXPECT_EQ(accesses[0].value, 0);
    for (unsigned i = 0; i < 768; ++i) {
        ASSERT_EQ(accesses[1 + i].where, 0x3C9) << i;
        // The bytes are expected unchanged, without a cut to six bits, and starting at the offset
        // passed in, 100.
        ASSERT_EQ(accesses[1 + i].value, block[100 + i]) << i;
    }
}

TEST(PutPlanarRectOverABus, ReadsEachSourceByteOfDisplayMemoryOnceBeforeItsWrite) {
    FakeBusScope scope;
    // Mixing in the high byte keeps offsets 256 apart from holding the same value.
    for (unsigned i = 0; i < 65536; ++i) scope.bus.displayMemory[i] = static_cast<std::uint8_t>(i ^ (i >> 8));
    // A 2 x 2 copy within display memory, from offset 1000 to (4, 1).
    PutPlanarRect(0, 0, 2, 2, 4, 1, 1000, 0, 320, 320, DisplayMemory, DisplayMemory);
    const std::vector<Access>& a = scope.bus.accesses;
    // One access comes before the pixels, then three for each: select the plane, read the source,
    // write the target. A read in advance or a cached byte would change this count or order.
    ASSERT_EQ(a.size(), 1u + 4u * 3u);
    // The source is one byte per pixel with rows 320 apart, so the second row starts at 1320.
    const std::uint16_t sources[] = {1000, 1001, 1320, 1321};
    // The target is planar, four pixels to a byte and 80 bytes to a row: (4, 1) and (5, 1) both
    // lie in byte 80 + 4 / 4 = 81, and the next row in 161.
    const std::uint16_t targets[] = {81, 81, 161, 161};
    // The column modulo 4 picks the plane: column 4 gives bit 0 and column 5 bit 1. The same bit
    // is repeated in the high half of the mask.
    const std::uint8_t masks[] = {0x11, 0x22, 0x11, 0x22};
    for (int pixel = 0; pixel < 4; ++pixel) {
        const Access* step = &a[1 + 3 * pixel];
        EXPECT_EQ(step[0].value, masks[pixel]) << pixel;
        EXPECT_EQ(step[1].kind, Access::Kind::MemoryRead) << pixel;
        EXPECT_EQ(step[1].where, sources[pixel]) << pixel;
        EXPECT_EQ(step[2].kind, Access::Kind::MemoryWrite) << pixel;
        EXPECT_EQ(step[2].where, targets[pixel]) << pixel;
        EXPECT_EQ(step[2].value, step[1].value) << pixel;
    }
}

}  // namespace
