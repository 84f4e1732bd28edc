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

// A poll that saw no retrace, then ran again only after a whole retrace had
// passed (the host did not run it in time), still sees that retrace once.
TEST(RealClockRetrace, APollThatRanLateStillSeesTheRetraceItMissedOnce) {
    struct Case {
        const char* what;
        int lateLine;  // the second poll's line of frame 1
        std::uint8_t late;
    };
    const Case cases[] = {
        {"just after the retrace", RetraceEndLine + 1, Retrace | DisplayDisabled},
        {"in the next frame's picture", 100, Retrace | DisplayDisabled},
    };
    for (const Case& c : cases) {
        RealClockMachine real;
        EXPECT_EQ(real.StatusAt(LineStart(1, 300)), 0) << c.what;
        const Nanoseconds late = c.lateLine > RetraceEndLine ? LineStart(1, c.lateLine) : LineStart(2, c.lateLine);
        EXPECT_EQ(real.StatusAt(late), c.late) << c.what;
        // Once: the next poll sees the beam where it is.
        EXPECT_EQ(real.StatusAt(late + 1000) & Retrace, 0) << c.what;
        EXPECT_EQ(real.time.sleeps, 0) << c.what;
    }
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

// A poll repeated outside a retrace sleeps until the next one begins, and
// then sees it.
TEST(RealClockRetrace, ASecondPollOutsideARetraceSleepsToTheNextRetrace) {
    RealClockMachine real;
    EXPECT_EQ(real.StatusAt(LineStart(3, 20)), 0);
    EXPECT_EQ(real.machine.ReadPort8(InputStatus1), Retrace | DisplayDisabled);
    EXPECT_EQ(real.time.sleeps, 1);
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
