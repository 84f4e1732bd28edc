/*
 * Runs the display routines on a bound machine and checks what they leave in its registers,
 * palette and clock. InitUnchainedMode comes first in the palette tests, because they rely on its
 * cleared memory and planar layout. The mode test also records each bus access to check their
 * order, while the retrace tests move the virtual clock to a chosen beam position and look at the
 * time when the wait returns.
 */
#include <gtest/gtest.h>

#include "display/palette.h"
#include "display/retrace.h"
#include "display/unchained_mode.h"
#include "machine_fixture.h"

namespace {

TEST(InitUnchainedMode, SetsTheModeThenTheRegistersThenClearsOnlyFourPages) {
    BoundMachine bound;
    std::vector<Access> log;
    bound.machine.RecordAccesses(&log);
    InitUnchainedMode();
    // Recording stops before the checks, so the log holds the routine's own accesses and nothing
    // else.
    bound.machine.RecordAccesses(nullptr);

    // Guards the fixed indexes 0 to 4 used below.
    ASSERT_GE(log.size(), 5u);
    EXPECT_EQ(log[0].kind, Access::Kind::SetMode);
    EXPECT_EQ(log[0].value, 0x13);
    // A word written to an index port carries the register's index in its low byte and the value
    // in its high byte: 0604h puts 06h in register 4. The register checks at the end repeat these
    // values as the adapter took them.
    const std::pair<std::uint16_t, std::uint16_t> writes[] = {
        {0x3C4, 0x0604}, {0x3C4, 0x0F02}, {0x3D4, 0x0014}, {0x3D4, 0xE317}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(log[1 + i].kind, Access::Kind::PortWrite16);
        EXPECT_EQ(log[1 + i].where, writes[i].first);
        EXPECT_EQ(log[1 + i].value, writes[i].second);
    }
    std::vector<int> written(65536);
    for (std::size_t i = 5; i < log.size(); ++i) {
        ASSERT_EQ(log[i].kind, Access::Kind::MemoryWrite);
        ASSERT_EQ(log[i].value, 0);
        ++written[log[i].where];
    }
    for (int offset = 0; offset < 65536; ++offset) {
        // Counts writes per offset, so the clearing may run in any order but must touch each byte
        // once. With four planes enabled a page of 320 x 200 takes 16,000 bytes, and four pages
        // end at 64,000; the 1,536 bytes after them stay untouched.
        ASSERT_EQ(written[offset], offset < 64000 ? 1 : 0) << offset;
    }
    const VgaAdapter& vga = bound.machine.Vga();
    EXPECT_EQ(vga.sequencer.memoryMode, 0x06);
    EXPECT_EQ(vga.sequencer.mapMask, 0x0F);
    EXPECT_EQ(vga.crtc.underlineLocation, 0x00);
    EXPECT_EQ(vga.crtc.modeControl, 0xE3);
    // None of the four writes sets this register; its value comes from the mode set. 28h is 40
    // words, or 80 bytes to a row.
    EXPECT_EQ(vga.crtc.offset, 0x28);
    EXPECT_EQ(vga.graphics.readMapSelect, 0);
}

TEST(LoadPalette, FromClearedDisplayMemoryBlacksOutEveryEntry) {
    BoundMachine bound;
    InitUnchainedMode();
    // Without a colour here beforehand, the black palette below would prove nothing.
    ASSERT_NE(bound.machine.Vga().dac.entries[15].red, 0);  // the BIOS table
    LoadPalette(DisplayMemory, 0);
    for (const DacEntry& entry : bound.machine.Vga().dac.entries) {
        // The components cannot be negative, so a sum of 0 means that all three are 0.
        ASSERT_EQ(entry.red + entry.green + entry.blue, 0);
    }
}

TEST(LoadPalette, ReadsDisplayMemoryFromPlaneZeroAndAnyAreaAtAnyOffset) {
    BoundMachine bound;
    InitUnchainedMode();
    VgaAdapter& vga = bound.machine.Vga();
    for (unsigned i = 0; i < 768; ++i) {
        SetPlaneByte(vga, 0, static_cast<std::uint16_t>(65000 + i), static_cast<std::uint8_t>(i % 64));  // wraps past 65,535
        // Plane 1 holds a constant at the same offsets, so a read from the wrong plane would turn
        // the whole palette into 63s.
        SetPlaneByte(vga, 1, static_cast<std::uint16_t>(65000 + i), 63);
    }
    LoadPalette(DisplayMemory, 65000);
    for (unsigned entry = 0; entry < 256; ++entry) {
        // Entry n takes bytes 3n to 3n + 2: entry 100 gets red from byte 300, which holds 300 % 64
        // = 44. From entry 179 on, the bytes lie past the wrap, at the start of the plane.
        ASSERT_EQ(vga.dac.entries[entry].red, (3 * entry) % 64);
        ASSERT_EQ(vga.dac.entries[entry].blue, (3 * entry + 2) % 64);
    }
    alignas(16) static std::uint8_t block[800];
    for (unsigned i = 0; i < 800; ++i) {
        block[i] = static_cast<std::uint8_t>(i * 5);
    }
    // Offset 32 plus 768 bytes ends exactly at the end of the 800-byte block.
    LoadPalette(AreaOf(block), 32);
    EXPECT_EQ(vga.dac.entries[0].red, (32 * 5) & 63);
    // These bytes exceed six bits and the DAC keeps the low six: byte 799 holds 3995 % 256 = 155,
    // which becomes 27.
    EXPECT_EQ(vga.dac.entries[255].blue, ((32 + 767) * 5 % 256) & 63);
}

// A beam position at the call, and the frame whose retrace end the wait must return at.
struct RetraceCase {
    const char* name;
    std::int64_t frame;
    int line;  // where WaitRetrace is called
    std::int64_t endsAfterFrame;  // whose retrace end it returns at
};

void PrintTo(const RetraceCase& c, std::ostream* out) { *out << c.name; }

class WaitRetraceTiming : public ::testing::TestWithParam<RetraceCase> {};

TEST_P(WaitRetraceTiming, ReturnsAtTheEndOfTheRetraceInProgressOrTheNext) {
    const RetraceCase& c = GetParam();
    BoundMachine bound;
    // The extra 5000 ns put the call inside the line and not on its boundary.
    bound.machine.AdvanceTime(LineStart(c.frame, c.line) + 5000);
    WaitRetrace();
    const Nanoseconds end = LineStart(c.endsAfterFrame, RetraceEndLine);
    // Within one read of the end: the read that saw bit 3 clear.
    EXPECT_GE(bound.machine.Now(), end);
    // A port read costs 1000 ns on the virtual clock, so this bound leaves room for the polling
    // step but not for another scan line.
    EXPECT_LE(bound.machine.Now(), end + 2000);
}

INSTANTIATE_TEST_SUITE_P(Calls, WaitRetraceTiming,
                         ::testing::Values(RetraceCase{"DuringDisplay", 3, 100, 3},
                                           RetraceCase{"AfterDisplayEnd", 3, 405, 3},
                                           RetraceCase{"DuringRetrace", 3, 412, 3},
                                           RetraceCase{"JustAfterRetrace", 3, 414, 4}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
