// The machine on the real clock, with a time source the test moves: what the
// program reads when the host runs it late, and where its waits end.
#include <gtest/gtest.h>

#include <thread>

#include "manual_time_source.h"
#include "platform/pc/machine.h"
#include "platform/pc/run_ending.h"

namespace {

constexpr std::uint16_t InputStatus1 = 0x3DA;
constexpr std::uint8_t Retrace = 0x08;
constexpr std::uint8_t DisplayDisabled = 0x01;

struct RealClockMachine {
    ManualTimeSource time;
    MachineHost quiet;
    Machine machine{ClockKind::Real, quiet, time};
    // The 256-colour mode's frames, which LineStart counts (the machine
    // starts in text mode, whose dot clock gives a frame a little shorter).
    RealClockMachine() { machine.SetVideoMode(0x13); }

    std::uint8_t StatusAt(Nanoseconds at) {
        time.Set(at);
        return machine.ReadPort8(InputStatus1);
    }
};

// A spin whose next read the host ran late still sees, one read at a time,
// each change it would have waited for: a retrace that has come and gone
// shows once, and no read sleeps.
TEST(RealClockRetrace, ASpinTheHostRanLateStillSeesTheChangesItMissed) {
    RealClockMachine real;
    EXPECT_EQ(real.StatusAt(LineStart(1, 300)), 0);
    real.time.Set(LineStart(2, 100));
    const std::uint8_t seen[] = {DisplayDisabled, 0, Retrace | DisplayDisabled, DisplayDisabled};
    for (const std::uint8_t expected : seen) {
        EXPECT_EQ(real.machine.ReadPort8(InputStatus1), expected);
    }
    EXPECT_EQ(real.time.sleeps, 0);
}

TEST(RealClockRetrace, OnlyAPollThatSawNoRetraceIsOwedOne) {
    RealClockMachine real;
    EXPECT_EQ(real.StatusAt(LineStart(1, 300)), 0);
    real.machine.WritePort8(0x3C4, 0x02);  // not a poll: the spin was left
    EXPECT_EQ(real.StatusAt(LineStart(1, RetraceEndLine + 1)), DisplayDisabled);

    // A retrace already shown is not owed again.
    RealClockMachine shown;
    EXPECT_EQ(shown.StatusAt(LineStart(1, RetraceStartLine)), Retrace | DisplayDisabled);
    EXPECT_EQ(shown.StatusAt(LineStart(1, RetraceEndLine + 5)), DisplayDisabled);
}

// A spin on the status sleeps to the next change of a bit it may be
// testing: the line's blanking, seen rise and fall, then only the retrace.
TEST(RealClockRetrace, ASpinOutsideARetraceSleepsToEachChangeItMayBeWaitingFor) {
    RealClockMachine real;
    EXPECT_EQ(real.StatusAt(LineStart(3, 20)), 0);
    const std::uint8_t seen[] = {DisplayDisabled, 0, Retrace | DisplayDisabled};
    for (const std::uint8_t expected : seen) {
        EXPECT_EQ(real.machine.ReadPort8(InputStatus1), expected);
    }
    EXPECT_EQ(real.time.sleeps, 3);
    EXPECT_EQ(real.machine.RealNow(), LineStart(3, RetraceStartLine));
}

// A time source the test moves, on which a wait with no end really waits
// for the machine to be woken, and says when it has begun to.
class WakeableTimeSource final : public TimeSource {
public:
    Nanoseconds Now() const override { return now_.load(); }
    void Set(Nanoseconds time) { now_.store(time); }

    void SleepUntil(std::condition_variable& wake, std::unique_lock<std::mutex>& lock, Nanoseconds until,
                    const std::function<bool()>& ready) override {
        if (ready()) return;
        if (until != Never) {
            now_.store(std::max(now_.load(), until));
            return;
        }
        asleep.store(true);
        wake.wait(lock, ready);
    }

    std::atomic<bool> asleep{false};

private:
    std::atomic<Nanoseconds> now_{0};
};

// A program spinning on port 60h with nothing to come, asleep until the
// host wakes it with `wake`, from another thread once it sleeps.
template <typename Wake>
std::uint8_t ScanByteAfterSleep(Machine& machine, WakeableTimeSource& time, Wake wake) {
    std::thread host([&] {
        while (!time.asleep.load()) std::this_thread::yield();
        wake();
    });
    std::uint8_t value = 0;
    for (int i = 0; i < 40 && !time.asleep.load(); ++i) value = machine.ReadScanByte();
    value = machine.ReadScanByte();
    host.join();
    return value;
}

TEST(RealClockSleep, AKeyFromTheHostWakesASpinOnTheKeyboardAtItsTime) {
    WakeableTimeSource time;
    MachineHost quiet;
    Machine machine(ClockKind::Real, quiet, time);
    const Nanoseconds pressed = 3'000'000'000;
    const std::uint8_t value = ScanByteAfterSleep(machine, time, [&] {
        time.Set(pressed);
        machine.PressKeyNow(PcKey::A);
    });
    EXPECT_TRUE(time.asleep.load());
    EXPECT_EQ(value, 0x1E);
    EXPECT_EQ(machine.Now(), pressed);
}

TEST(RealClockSleep, ABreakWhileAsleepReachesTheProgramAndEndsItsNextDosCall) {
    WakeableTimeSource time;
    MachineHost quiet;
    Machine machine(ClockKind::Real, quiet, time);
    const std::uint8_t value = ScanByteAfterSleep(machine, time, [&] { machine.SendBreakNow(); });
    EXPECT_TRUE(time.asleep.load());
    EXPECT_EQ(value, 0x1D);  // Ctrl, the first byte of Ctrl+Break
    try {
        machine.WriteStandardOutput("x", 1);
        ADD_FAILURE() << "the write went through";
    } catch (const RunEnded& ended) {
        EXPECT_EQ(ended.outcome.ending, RunOutcome::Ending::Exited);
        EXPECT_EQ(ended.outcome.status, 255);
    }
}

}  // namespace
