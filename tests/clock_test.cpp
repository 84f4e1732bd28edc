// The two clocks: the virtual one charges and jumps, the host one follows a
// time source, read once every so many operations, and sleeps in it.
#include <gtest/gtest.h>

#include "manual_time_source.h"
#include "platform/pc/clock.h"

namespace {

struct Waiting {
    std::mutex mutex;
    std::condition_variable wake;
    std::unique_lock<std::mutex> lock{mutex};
};

TEST(VirtualClock, ChargesEachOperationAndSaysWhenADueTimeIsReached) {
    ManualTimeSource source;
    VirtualClock clock(source);
    clock.SetDue(1000);
    EXPECT_FALSE(clock.Charge(750));
    EXPECT_EQ(clock.Now(), 750);
    EXPECT_TRUE(clock.Charge(250));
    EXPECT_EQ(clock.Now(), 1000);
    EXPECT_TRUE(clock.Charge(250)) << "past the due time until it moves";
    source.Set(5'000'000);  // the host's time is not the clock's
    EXPECT_EQ(clock.Now(), 1250);
    // A due time moved keeps the time; one already passed is reached at once.
    clock.SetDue(3000);
    EXPECT_EQ(clock.Now(), 1250);
    EXPECT_FALSE(clock.Charge(1000));
    clock.SetDue(2000);
    EXPECT_TRUE(clock.Charge(1));
    clock.SetDue(Never);
    clock.AdvanceBy(10'000);
    EXPECT_FALSE(clock.Charge(750));
    EXPECT_EQ(clock.Now(), 13'001);
}

TEST(VirtualClock, AWaitJumpsToItsEndUnlessTheLimitComesFirst) {
    ManualTimeSource source;
    VirtualClock clock(source);
    Waiting w;
    const auto never = [] { return false; };
    clock.SetDue(50'000);
    EXPECT_TRUE(clock.WaitUntil(w.wake, w.lock, 40'000, never));
    EXPECT_EQ(clock.Now(), 40'000);
    EXPECT_FALSE(clock.Charge(9'999));
    EXPECT_TRUE(clock.Charge(1)) << "the due time counts from the time the wait jumped to";
    clock.SetLimit(90'000);
    EXPECT_TRUE(clock.WaitUntil(w.wake, w.lock, 89'999, never));
    EXPECT_FALSE(clock.WaitUntil(w.wake, w.lock, 90'000, never));
    EXPECT_EQ(clock.Now(), 90'000);
    EXPECT_FALSE(clock.WaitUntil(w.wake, w.lock, Never, never));
    EXPECT_EQ(source.sleeps, 0);
}

TEST(HostClock, ReadsTheHostsTimeOnceOperationsHaveChargedSoMuch) {
    ManualTimeSource source;
    source.Set(1'000'000);  // the clock's time 0
    HostClock clock(source);
    clock.SetDue(0);
    EXPECT_TRUE(clock.Charge(750)) << "the first operation reads the time";
    clock.SetDue(10'000);
    source.Set(1'000'000 + 50'000);
    // A copy's operations, a port write and a display write a pixel.
    Nanoseconds charged = 0;
    int operations = 0;
    for (;; ++operations) {
        const Nanoseconds cost = operations % 2 == 0 ? 750 : 250;
        if (charged + cost >= Clock::ChargedPerTimeRead) {
            break;
        }
        charged += cost;
        EXPECT_FALSE(clock.Charge(cost)) << "operation " << operations;
        EXPECT_EQ(clock.Now(), 0);
    }
    EXPECT_GT(operations, 1000);
    EXPECT_TRUE(clock.Charge(750));
    EXPECT_EQ(clock.Now(), 50'000);
    EXPECT_EQ(clock.HostNow(), 50'000);
    // Costs are the PC's, not the host's: they move nothing.
    clock.AdvanceBy(1'000'000);
    EXPECT_EQ(clock.Now(), 50'000);
}

TEST(HostClock, AWaitSleepsInTheTimeSourceAndTakesUpItsTime) {
    ManualTimeSource source;
    HostClock clock(source);
    Waiting w;
    EXPECT_TRUE(clock.WaitUntil(w.wake, w.lock, 70'000, [] { return false; }));
    EXPECT_EQ(source.sleeps, 1);
    EXPECT_EQ(clock.Now(), 70'000);
    // Ready at once: no sleep, and the time is the host's.
    source.Set(80'000);
    EXPECT_TRUE(clock.WaitUntil(w.wake, w.lock, Never, [] { return true; }));
    EXPECT_EQ(source.sleeps, 1);
    EXPECT_EQ(clock.Now(), 80'000);
}

}  // namespace
