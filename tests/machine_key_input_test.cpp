// Key input through the machine: scripted events on the virtual clock.
#include <gtest/gtest.h>

#include "machine_fixture.h"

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

}  // namespace
