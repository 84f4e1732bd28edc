/*
 * Counts unchanged port 60h reads. ScanReadMayWait compares against what ScanRead last recorded,
 * so it must be asked before ScanRead records the same read.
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
    // Starting over makes the next wait take another 16 unchanged reads.
    unchangedScanReads_ = 0;
    return true;
}

void SpinDetector::ScanRead(std::uint64_t delivered) {
    readsOfTheByte_ = last_ == Last::ScanRead && delivered == deliveredAtLastRead_ ? readsOfTheByte_ + 1 : 1;
    last_ = Last::ScanRead;
    deliveredAtLastRead_ = delivered;
}
