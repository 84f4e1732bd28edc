// The VGA as the machine clocks it, on a host clock the test moves: Input
// Status #1 with the missed-retrace rule, and when the beam has work.
#include <gtest/gtest.h>

#include "manual_time_source.h"
#include "platform/pc/vga/clocked_vga.h"

namespace {

constexpr std::uint8_t Retrace = StatusVerticalRetrace;
constexpr std::uint8_t Disabled = StatusDisplayDisabled;

struct HostVga {
    ManualTimeSource time;
    HostClock clock{time};
    ClockedVga vga{clock};

    std::optional<std::uint8_t> StatusAt(Nanoseconds at, bool polling) {
        time.Set(at);
        clock.Catch();
        return vga.ReadInputStatus(polling);
    }
};

TEST(ClockedVga, APollThatRanPastAWholeRetraceStillSeesItOnce) {
    HostVga host;
    EXPECT_EQ(host.StatusAt(LineStart(1, 300), false), 0);
    // The host ran the next poll only after the retrace had ended.
    EXPECT_EQ(host.StatusAt(LineStart(2, 50), true), Retrace | Disabled);
    // A read that is not a poll is told where the beam is, however late.
    HostVga late;
    EXPECT_EQ(late.StatusAt(LineStart(1, 300), false), 0);
    EXPECT_EQ(late.StatusAt(LineStart(2, 50), false), 0);
}

TEST(ClockedVga, APollRepeatedOutsideARetraceCanSeeNothingBeforeTheNext) {
    HostVga host;
    EXPECT_EQ(host.StatusAt(LineStart(3, 20), false), 0);
    EXPECT_EQ(host.StatusAt(LineStart(3, 21), true), std::nullopt);
    EXPECT_EQ(host.vga.NextRetraceStart(), LineStart(3, RetraceStartLine));
    EXPECT_EQ(host.StatusAt(LineStart(3, RetraceStartLine), true), Retrace | Disabled);
    // The same retrace is not owed twice.
    EXPECT_EQ(host.StatusAt(LineStart(3, RetraceEndLine + 2), true), std::nullopt);
    EXPECT_EQ(host.vga.NextRetraceStart(), LineStart(4, RetraceStartLine));
}

// While changes are recent the beam's lines are events; two display ends
// after the last change only display ends are.
TEST(ClockedVga, TheBeamHasWorkOnlyWhileChangesAreRecent) {
    HostVga host;
    BiosVideoState bios;
    host.vga.SetMode(bios, 0x13);
    EXPECT_TRUE(host.vga.PictureOwed());
    EXPECT_EQ(host.vga.NextEvent(), LineStart(0, 0));
    for (int frame = 0; frame < 3; ++frame) {
        const Nanoseconds end = host.vga.NextDisplayEnd();
        EXPECT_EQ(end, LineStart(frame, DisplayEndLine));
        while (host.vga.NextEvent() < end) {
            host.time.Set(host.vga.NextEvent());
            host.clock.Catch();
            host.vga.RunEvent(host.vga.NextEvent(), host.clock.Now());
        }
        host.vga.RunEvent(end, end);
    }
    EXPECT_FALSE(host.vga.PictureOwed());
    EXPECT_EQ(host.vga.NextEvent(), LineStart(3, DisplayEndLine));
    host.time.Set(LineStart(3, 100) + 1);
    host.clock.Catch();
    host.vga.Adapter().cells[0] = 1;
    EXPECT_TRUE(host.vga.Changed(false));
    EXPECT_FALSE(host.vga.Changed(false));
    // The lines the beam began before the change show what it showed before.
    EXPECT_EQ(host.vga.NextEvent(), LineStart(3, 101));
}

}  // namespace
