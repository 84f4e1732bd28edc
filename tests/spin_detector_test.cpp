// When a spin may wait: only one that has seen the same port 60h byte often
// enough, with nothing else in between; and what a spin on the status waits for.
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
        {"a status read", [](SpinDetector& spin, std::uint64_t&) { spin.StatusRead(0, 0); }},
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

// A spin on the status waits for the bits it has not yet read on through
// both ways of; once it has read on through every bit's, for any.
TEST(SpinDetector, AStatusSpinWaitsForTheBitsItHasNotSeenChange) {
    constexpr std::uint8_t Retrace = 0x08;
    constexpr std::uint8_t Blanking = 0x01;
    constexpr std::uint8_t Both = Retrace | Blanking;
    SpinDetector spin;
    EXPECT_FALSE(spin.SpinningOnStatus());
    spin.StatusRead(0, 100);
    EXPECT_TRUE(spin.SpinningOnStatus());
    EXPECT_EQ(spin.LastStatusTime(), 100);
    EXPECT_EQ(spin.StatusBitsToWaitFor(Both), Both);
    spin.StatusRead(0, 200);  // nothing changed
    EXPECT_EQ(spin.StatusBitsToWaitFor(Both), Both);
    spin.StatusRead(Blanking, 300);  // risen only: the next loop may wait for its fall
    EXPECT_EQ(spin.StatusBitsToWaitFor(Both), Both);
    spin.StatusRead(0, 400);
    EXPECT_EQ(spin.StatusBitsToWaitFor(Both), Retrace);
    spin.StatusRead(Both, 450);
    EXPECT_EQ(spin.StatusBitsToWaitFor(Both), Retrace);
    spin.StatusRead(Blanking, 500);
    EXPECT_EQ(spin.StatusBitsToWaitFor(Both), Both);

    // Another operation, or a read of port 60h, ends the spin; the next read
    // starts a new one, which has seen nothing change.
    spin.Other();
    EXPECT_FALSE(spin.SpinningOnStatus());
    spin.StatusRead(Blanking, 600);
    EXPECT_EQ(spin.StatusBitsToWaitFor(Both), Both);
    spin.ScanRead(0);
    spin.StatusReadBegins();
    EXPECT_FALSE(spin.SpinningOnStatus());
    // A status read does not end its own spin.
    spin.StatusRead(0, 700);
    spin.StatusRead(Blanking, 800);
    spin.StatusRead(0, 900);
    spin.StatusReadBegins();
    EXPECT_TRUE(spin.SpinningOnStatus());
    EXPECT_EQ(spin.StatusBitsToWaitFor(Both), Retrace);
}

}  // namespace
