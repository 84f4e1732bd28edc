// The VGA as the machine clocks it, on a host clock the test moves: Input
// Status #1 and when its bits change, and when the beam has work.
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
};

// Mode 13h: a line is 800 dots, its first 640 displayed; lines 400-448 are
// blanked and 412-413 the vertical retrace.
Nanoseconds Dot(std::int64_t frame, int line, int dot) { return FrameClock().DotStart(frame, line, dot); }

TEST(ClockedVga, InputStatusShowsTheRetraceAndEveryBlankingAndWhenEachChanges) {
    struct Case {
        const char* what;
        Nanoseconds at;
        std::uint8_t status;
        Nanoseconds nextBlankingChange;
        Nanoseconds nextRetraceChange;
    };
    const Case cases[] = {
        {"a displayed dot", Dot(2, 10, 5), 0, Dot(2, 10, 640), LineStart(2, RetraceStartLine)},
        {"a line's horizontal blanking", Dot(2, 10, 640), Disabled, LineStart(2, 11), LineStart(2, RetraceStartLine)},
        {"the last displayed line's blanking", Dot(2, 399, 700), Disabled, LineStart(3, 0),
         LineStart(2, RetraceStartLine)},
        {"below the picture", LineStart(2, 405), Disabled, LineStart(3, 0), LineStart(2, RetraceStartLine)},
        {"the retrace", LineStart(2, RetraceStartLine), Retrace | Disabled, LineStart(3, 0),
         LineStart(2, RetraceEndLine)},
        {"after the retrace", LineStart(2, RetraceEndLine), Disabled, LineStart(3, 0),
         LineStart(3, RetraceStartLine)},
    };
    for (const Case& c : cases) {
        HostVga host;
        EXPECT_EQ(host.vga.ReadInputStatus(c.at), c.status) << c.what;
        EXPECT_EQ(host.vga.NextInputStatusChange(Disabled, c.at), c.nextBlankingChange) << c.what;
        EXPECT_EQ(host.vga.NextInputStatusChange(Retrace, c.at), c.nextRetraceChange) << c.what;
        EXPECT_EQ(host.vga.NextInputStatusChange(StatusBits, c.at), std::min(c.nextBlankingChange, c.nextRetraceChange))
            << c.what;
    }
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
