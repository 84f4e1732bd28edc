// When a spin may wait: only one that has seen the same port 60h byte often
// enough, with nothing else in between, or a retrace poll repeated.
#include <gtest/gtest.h>

#include "platform/pc/spin_detector.h"

namespace {

// Reads port 60h `reads` times with `delivered` bytes so far; the number
// of the read that may wait, or 0.
int ReadsUntilAWait(SpinDetector& spin, int reads, std::uint64_t delivered) {
    for (int read = 1; read <= reads; ++read) {
        const bool wait = spin.ScanReadMayWait(delivered);
        spin.ScanRead(delivered);
        if (wait) return read;
    }
    return 0;
}

TEST(SpinDetector, AScanReadWaitsOnceTheSameByteWasSeenOftenEnough) {
    SpinDetector spin;
    // The first read starts the spin; then the count of unchanged reads.
    EXPECT_EQ(ReadsUntilAWait(spin, 40, 0), SpinDetector::ScanReadsBeforeWaiting + 1);
    // After a wait it counts again.
    EXPECT_EQ(ReadsUntilAWait(spin, 40, 0), SpinDetector::ScanReadsBeforeWaiting);
}

TEST(SpinDetector, ANewByteOrAnyOtherOperationStartsTheCountAgain) {
    struct Case {
        const char* what;
        void (*interrupt)(SpinDetector&, std::uint64_t& delivered);
    };
    const Case cases[] = {
        {"a new byte", [](SpinDetector&, std::uint64_t& delivered) { ++delivered; }},
        {"another operation", [](SpinDetector& spin, std::uint64_t&) { spin.Other(); }},
        {"a status read", [](SpinDetector& spin, std::uint64_t&) { spin.StatusRead(false); }},
    };
    for (const Case& c : cases) {
        SpinDetector spin;
        std::uint64_t delivered = 3;
        EXPECT_EQ(ReadsUntilAWait(spin, SpinDetector::ScanReadsBeforeWaiting, delivered), 0) << c.what;
        c.interrupt(spin, delivered);
        EXPECT_EQ(ReadsUntilAWait(spin, SpinDetector::ScanReadsBeforeWaiting, delivered), 0) << c.what;
        EXPECT_EQ(spin.DeliveredAtLastScanRead(), delivered) << c.what;
    }
}

TEST(SpinDetector, ARetracePollIsOneStatusReadThatShowedNoRetrace) {
    SpinDetector spin;
    EXPECT_FALSE(spin.PollingForRetrace());
    spin.StatusRead(false);
    EXPECT_TRUE(spin.PollingForRetrace());
    spin.StatusRead(true);
    EXPECT_FALSE(spin.PollingForRetrace());
    spin.StatusRead(false);
    spin.Other();
    EXPECT_FALSE(spin.PollingForRetrace());
}

}  // namespace
