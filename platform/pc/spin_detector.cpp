/*
 * Tells repeated polling from other work by comparing each read with the one before.
 * ScanReadMayWait must be asked before ScanRead records the same read, or its comparison would
 * always match.
 */
#include "platform/pc/spin_detector.h"

bool SpinDetector::ScanReadMayWait(std::uint64_t delivered) {
    if (delivered != deliveredAtLastRead_ || last_ != Last::ScanRead) {
        unchangedScanReads_ = 0;
        return false;
    }
    if (++unchangedScanReads_ < ScanReadsBeforeWaiting) {
        return false;
    }
    // Starting again from zero makes the next wait need a full count of unchanged reads.
    unchangedScanReads_ = 0;
    return true;
}

void SpinDetector::ScanRead(std::uint64_t delivered) {
    readsOfTheByte_ = last_ == Last::ScanRead && delivered == deliveredAtLastRead_ ? readsOfTheByte_ + 1 : 1;
    last_ = Last::ScanRead;
    deliveredAtLastRead_ = delivered;
}

void SpinDetector::StatusRead(std::uint8_t value, Nanoseconds at) {
    if (last_ == Last::StatusRead) {
        // From 01h to 08h, 09h changed: 08h rose and 01h fell.
        const unsigned changed = value ^ lastStatus_;
        statusBitsSeenRising_ = static_cast<std::uint8_t>(statusBitsSeenRising_ | (changed & value));
        statusBitsSeenFalling_ = static_cast<std::uint8_t>(statusBitsSeenFalling_ | (changed & lastStatus_));
    } else {
        statusBitsSeenRising_ = 0;
        statusBitsSeenFalling_ = 0;
    }
    last_ = Last::StatusRead;
    lastStatus_ = value;
    lastStatusTime_ = at;
}
