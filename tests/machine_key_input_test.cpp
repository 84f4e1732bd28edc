// Key input through the machine: scripted events on the virtual clock, and
// the host's events on the real clock.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <future>

#include "machine_fixture.h"
#include "manual_time_source.h"
#include "presentation/lifecycle.h"
#include "platform/pc/spin_detector.h"
#include "sanitized_build.h"

namespace {

constexpr Nanoseconds Ms = 1'000'000;

struct Seen {
    Nanoseconds time;
    PcKey key;
    KeyAction action;
    bool operator==(const Seen&) const = default;
};

std::vector<Seen> KeysSeen(const RecordingHost& host) {
    std::vector<Seen> seen;
    for (const KeyEventRecord& record : host.keys) {
        seen.push_back({record.time, record.key, record.action});
    }
    return seen;
}

TEST(ScheduledKeys, HappenInTimeOrderAndInCallOrderWithinATime) {
    BoundMachine bound;
    bound.machine.ScheduleKey(30 * Ms, PcKey::A, true);
    bound.machine.ScheduleKey(10 * Ms, PcKey::B, true);
    bound.machine.ScheduleKey(10 * Ms, PcKey::C, true);
    bound.machine.ScheduleKey(20 * Ms, PcKey::B, false);
    bound.machine.ScheduleKey(40 * Ms, PcKey::A, false);
    bound.machine.AdvanceTime(35 * Ms);
    // Scheduled while the machine runs, before an event still to come.
    bound.machine.ScheduleKey(36 * Ms, PcKey::C, false);
    bound.machine.AdvanceTime(20 * Ms);
    const std::vector<Seen> expected = {
        {10 * Ms, PcKey::B, KeyAction::Down}, {10 * Ms, PcKey::C, KeyAction::Down},
        {20 * Ms, PcKey::B, KeyAction::Up},   {30 * Ms, PcKey::A, KeyAction::Down},
        {36 * Ms, PcKey::C, KeyAction::Up},   {40 * Ms, PcKey::A, KeyAction::Up},
    };
    EXPECT_EQ(KeysSeen(bound.host), expected);
}

// Keys a flood may press without ending the program: not Esc, Enter,
// keypad Enter or Scroll Lock (whose bytes it ends on), nor Pause or the Ctrl
// keys (a break).
std::vector<PcKey> FloodKeys() {
    std::vector<PcKey> keys;
    for (int i = 0; i < PcKeyCount; ++i) {
        const auto key = static_cast<PcKey>(i);
        if (key != PcKey::Esc && key != PcKey::Enter && key != PcKey::KeypadEnter && key != PcKey::ScrollLock &&
            key != PcKey::Pause && key != PcKey::LeftCtrl && key != PcKey::RightCtrl) {
            keys.push_back(key);
        }
    }
    return keys;
}

// About 100 KB of scan codes: taps, Space among them, then keys left down.
template <typename Press, typename Release>
void Flood(Press press, Release release) {
    const std::vector<PcKey> keys = FloodKeys();
    for (int i = 0; i < 60'000; ++i) {
        const PcKey key = keys[static_cast<std::size_t>(i * 13) % keys.size()];
        press(key);
        release(key);
    }
    for (PcKey key : {PcKey::Space, PcKey::A, PcKey::Up}) press(key);
}

class QuietOutput {
public:
    QuietOutput() : fd_(::open("/dev/null", O_WRONLY)) {}
    ~QuietOutput() { ::close(fd_); }
    int Fd() const { return fd_; }

private:
    int fd_;
};

TEST(ScheduledKeys, EscAfterAFloodEndsTheProgramWithinHalfASecond) {
    MachineHost quiet;
    Machine machine(ClockKind::Virtual, quiet);
    const QuietOutput output;
    machine.SetStandardOutput(output.Fd());
    Nanoseconds at = 1000 * Ms;
    Flood([&](PcKey key) { machine.ScheduleKey(at += 500, key, true); },
          [&](PcKey key) { machine.ScheduleKey(at += 500, key, false); });
    const Nanoseconds esc = at + 1000;
    machine.ScheduleKey(esc, PcKey::Esc, true);
    machine.SetTimeLimit(esc + 20'000 * Ms);
    const RunOutcome outcome = machine.Run(PortraitMain);
    ASSERT_EQ(outcome.ending, RunOutcome::Ending::Exited);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_LT(outcome.time - esc, 500 * Ms);  // machine time: the same in every build
}

// The host floods the keyboard from its own thread while the program runs on
// the real clock, then presses Esc and holds it.
TEST(HostKeys, EscAfterAFloodFromAnotherThreadEndsTheProgramWithinHalfASecond) {
    MachineHost quiet;
    Machine machine(ClockKind::Real, quiet);
    const QuietOutput output;
    machine.SetStandardOutput(output.Fd());
    auto run = std::async(std::launch::async, [&] { return machine.Run(PortraitMain); });
    Flood([&](PcKey key) { machine.PressKeyNow(key); }, [&](PcKey key) { machine.ReleaseKeyNow(key); });
    const Nanoseconds esc = machine.RealNow();
    machine.PressKeyNow(PcKey::Esc);
    if (run.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        machine.Stop();
    }
    const RunOutcome outcome = run.get();
    ASSERT_EQ(outcome.ending, RunOutcome::Ending::Exited);
    EXPECT_EQ(outcome.status, 0);
    if (!SanitizedBuild) {
        EXPECT_LT(outcome.time - esc, 500 * Ms);
    }
}

// A program polling port 60h reads it every microsecond, so every
// comparison in its loop sees every byte. The host may run it late, so that
// a tap's break is due too by the time it reads again: the make stays for as
// many reads as a spin makes before it may wait, then the break comes.
TEST(HostKeys, AProgramPollingThePortSeesATapsMakeThoughTheHostRanItLate) {
    ManualTimeSource time;
    RecordingHost host;
    Machine machine(ClockKind::Real, host, time);
    machine.ReadScanByte();
    time.Set(10 * Ms);
    machine.PressKeyNow(PcKey::Esc);
    time.Set(14 * Ms);
    machine.ReleaseKeyNow(PcKey::Esc);
    time.Set(50 * Ms);
    constexpr int Reads = SpinDetector::ScanReadsBeforeWaiting;
    std::vector<std::uint8_t> seen;
    for (int i = 0; i < Reads + 2; ++i) {
        seen.push_back(machine.ReadScanByte());
    }
    std::vector<std::uint8_t> expected(Reads + 2, 0x81);
    std::fill_n(expected.begin(), Reads, 0x01);
    EXPECT_EQ(seen, expected);
}

// More host events than the queue holds arrive before the program next looks
// at the port: the oldest are lost, the port shows the overrun, and a key
// whose release was lost is let go all the same.
TEST(HostKeys, EventsLostBeforeTheProgramLooksLeaveNoKeyDownAndShowTheOverrun) {
    ManualTimeSource time;
    RecordingHost host;
    Machine machine(ClockKind::Real, host, time);
    machine.PressKeyNow(PcKey::Space);
    machine.ReadPort8(0x60);  // the program takes Space in
    time.Set(10 * Ms);
    machine.ReleaseKeyNow(PcKey::Space);
    for (int i = 0; i < 40; ++i) {
        time.Set(10 * Ms + i * 1000);
        machine.PressKeyNow(PcKey::A);
        machine.ReleaseKeyNow(PcKey::A);
    }
    bool overrun = false;
    for (Nanoseconds at = 10 * Ms; at < 100 * Ms; at += Ms / 2) {
        time.Set(at);
        overrun |= machine.ReadPort8(0x60) == KeyboardOverrun;
    }
    EXPECT_TRUE(overrun);
    bool spaceDown = false, aDown = false;
    for (const KeyEventRecord& record : host.keys) {
        if (record.key == PcKey::Space) spaceDown = record.action != KeyAction::Up;
        if (record.key == PcKey::A) aDown = record.action != KeyAction::Up;
    }
    EXPECT_FALSE(spaceDown);
    EXPECT_FALSE(aDown);
}

}  // namespace
