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
    EXPECT_FALSE(clock.Charge(750, 1000));
    EXPECT_TRUE(clock.Charge(250, 1000));
    EXPECT_EQ(clock.Now(), 1000);
    source.Set(5'000'000);  // the host's time is not the clock's
    EXPECT_EQ(clock.Now(), 1000);
}

TEST(VirtualClock, AWaitJumpsToItsEndUnlessTheLimitComesFirst) {
    ManualTimeSource source;
    VirtualClock clock(source);
    Waiting w;
    const auto never = [] { return false; };
    EXPECT_TRUE(clock.WaitUntil(w.wake, w.lock, 40'000, never));
    EXPECT_EQ(clock.Now(), 40'000);
    clock.SetLimit(90'000);
    EXPECT_TRUE(clock.WaitUntil(w.wake, w.lock, 89'999, never));
    EXPECT_FALSE(clock.WaitUntil(w.wake, w.lock, 90'000, never));
    EXPECT_EQ(clock.Now(), 90'000);
    EXPECT_FALSE(clock.WaitUntil(w.wake, w.lock, Never, never));
    EXPECT_EQ(source.sleeps, 0);
}

TEST(HostClock, ReadsTheHostsTimeOnceEverySoManyOperations) {
    ManualTimeSource source;
    source.Set(1'000'000);  // the clock's time 0
    HostClock clock(source);
    EXPECT_TRUE(clock.Charge(750, 0)) << "the first operation reads the time";
    source.Set(1'000'000 + 50'000);
    for (int i = 1; i < Clock::OperationsPerTimeRead; ++i) {
        EXPECT_FALSE(clock.Charge(750, 10'000)) << "operation " << i;
        EXPECT_EQ(clock.Now(), 0);
    }
    EXPECT_TRUE(clock.Charge(750, 10'000));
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
