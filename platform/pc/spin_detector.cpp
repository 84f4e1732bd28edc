#include "platform/pc/spin_detector.h"

bool SpinDetector::ScanReadMayWait(std::uint64_t delivered) {
    if (delivered != deliveredAtLastRead_ || last_ != Last::ScanRead) {
        unchangedScanReads_ = 0;
        return false;
    }
    if (++unchangedScanReads_ < ScanReadsBeforeWaiting) {
        return false;
    }
    unchangedScanReads_ = 0;
    return true;
}

void SpinDetector::ScanRead(std::uint64_t delivered) {
    last_ = Last::ScanRead;
    deliveredAtLastRead_ = delivered;
}
