// The host's interrupt (SIGINT, SIGTERM) must end the program wherever it
// is, also while Space holds the animation: the program looks at the port
// for its exit keys only after the reverse frames, three retraces later.
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/pc/machine.h"
#include "presentation/lifecycle.h"

namespace {

// Interrupts the machine at the first typematic repeat of Space: the
// program is then in its hold loop.
class InterruptingHost final : public MachineHost {
public:
    void OnKeyEvent(const KeyEventRecord& record) override {
        if (machine != nullptr && record.key == PcKey::Space && record.action == KeyAction::Repeat && !sent) {
            sent = true;
            machine->SendBreak();
        }
    }

    Machine* machine = nullptr;
    bool sent = false;
};

TEST(BreakDuringAnimation, EndsTheProgramWithTheBreakStatusAndNoBanner) {
    InterruptingHost host;
    Machine machine(ClockKind::Virtual, host);
    host.machine = &machine;
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    machine.SetStandardOutput(out[1]);
    machine.ScheduleKey(1'000'000'000, PcKey::Space, true);
    machine.SetTimeLimit(10'000'000'000);

    const RunOutcome outcome = machine.Run(PortraitMain);
    ::close(out[1]);
    char buffer[128];
    const ssize_t written = ::read(out[0], buffer, sizeof buffer);
    ::close(out[0]);

    ASSERT_TRUE(host.sent);
    EXPECT_EQ(outcome.ending, RunOutcome::Ending::Exited);
    EXPECT_EQ(outcome.status, 255);
    EXPECT_EQ(written, 0);
    // Within the reverse animation's few retraces of the interrupt.
    EXPECT_LT(outcome.time, 1'600'000'000);
}

}  // namespace
