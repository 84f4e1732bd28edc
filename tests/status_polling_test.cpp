// Programs that poll Input Status #1, over the hardware operations and run on
// the machine: a loop that counts the line ends of each refresh (the register
// probe's, which keeps its count to itself) sees every one, and the program's
// own retrace wait still sleeps through the lines.
#include <gtest/gtest.h>

#include "display/hardware.h"
#include "display/retrace.h"
#include "display/vga_registers.h"
#include "manual_time_source.h"
#include "tests/dos/register_probes.h"
#include "platform/pc/machine.h"

namespace {

struct PollingMachine {
    explicit PollingMachine(ClockKind clock) : machine(clock, quiet, time) {}
    ManualTimeSource time;
    MachineHost quiet;
    Machine machine;
    Machine::Binding binding{machine};
};

class StatusPolling : public ::testing::TestWithParam<ClockKind> {};

TEST_P(StatusPolling, ALoopCountingLineEndsSeesEveryDisplayedLineOfEachRefresh) {
    PollingMachine polling(GetParam());
    SetVideoMode(VideoModeGraphics320x200);
    WaitRetrace();
    for (int refresh = 0; refresh < 3; ++refresh) {
        EXPECT_EQ(CountLineEndsOfARefresh(), 400) << "refresh " << refresh;
    }
}

// The program's retrace wait from the middle of the picture: it reads on
// through one line's blanking, then sleeps to the retrace and its end, as
// it did before the line ends could be seen.
TEST(RetraceWait, TheProgramsRetraceWaitSleepsThroughTheLines) {
    PollingMachine polling(ClockKind::Real);
    SetVideoMode(VideoModeGraphics320x200);
    polling.time.Set(LineStart(2, 100) + 5000);
    const int sleepsBefore = polling.time.sleeps;
    WaitRetrace();
    EXPECT_EQ(polling.machine.RealNow(), LineStart(2, RetraceEndLine));
    // The line's blanking, the next line's start, the retrace, its end.
    EXPECT_EQ(polling.time.sleeps - sleepsBefore, 4);
}

INSTANTIATE_TEST_SUITE_P(BothClocks, StatusPolling, ::testing::Values(ClockKind::Virtual, ClockKind::Real),
                         [](const auto& param) { return param.param == ClockKind::Virtual ? "Virtual" : "Real"; });

}  // namespace
