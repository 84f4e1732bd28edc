// Decides when a spin may wait. A spin is a run of reads of one port with
// nothing else in between; only a spin that can no longer see anything new
// waits, so every value the program reads is one the hardware could have
// given at that moment: on port 60h, a byte the spin has read often enough;
// on Input Status #1, until the next change of a bit the spin may be testing.
#pragma once

#include <cstdint>

#include "platform/pc/nanoseconds.h"

class SpinDetector {
public:
    // Reads of port 60h that return the same byte, with nothing else done in
    // between, before the program can only be waiting: enough for every
    // comparison of a small polling loop to have seen it.
    static constexpr int ScanReadsBeforeWaiting = 16;

    // Any operation but the two reads below breaks a spin.
    void Other() { last_ = Last::Other; }

    // A read of port 60h is about to give its byte, `delivered` bytes having
    // reached the port so far. True when the spin has seen that byte often
    // enough: the read may wait for the next one.
    bool ScanReadMayWait(std::uint64_t delivered);
    void ScanRead(std::uint64_t delivered);
    // Whether the program is spinning on port 60h and has not yet read the
    // byte at the port as often as a spin would before the next one comes.
    // A spinning program reads the port every microsecond, so every
    // comparison in its loop sees every byte; only a host that ran the
    // machine late, or a slowed build, has the next byte due before then,
    // and that byte must wait.
    bool HoldsTheByte(std::uint64_t delivered) const {
        return last_ == Last::ScanRead &&
               (delivered != deliveredAtLastRead_ || readsOfTheByte_ < ScanReadsBeforeWaiting);
    }
    // The byte count the last port 60h read saw.
    std::uint64_t DeliveredAtLastScanRead() const { return deliveredAtLastRead_; }

    // A read of Input Status #1 begins: it ends a spin on port 60h, and
    // goes on with one on the status.
    void StatusReadBegins() {
        if (last_ == Last::ScanRead) {
            last_ = Last::Other;
        }
    }
    // Whether the operation before was a read of Input Status #1: the read
    // to come goes on with that spin, and need not give a value before one
    // of StatusBitsToWaitFor has changed since LastStatusTime().
    bool SpinningOnStatus() const { return last_ == Last::StatusRead; }
    // The bits a spin on the status waits for: of `bits`, those it has not
    // yet read on through both ways of. A loop that kept reading while a bit
    // rose and fell again does not test it (a retrace wait reads on through
    // a line's blanking), so the next change it can act on is another
    // bit's; one seen only one way may be the next loop's (a retrace wait
    // waits for bit 3 to rise, then to fall). Once it has read on through
    // every bit's changes, it waits for any.
    std::uint8_t StatusBitsToWaitFor(std::uint8_t bits) const {
        const std::uint8_t ignored = statusBitsSeenRising_ & statusBitsSeenFalling_;
        const std::uint8_t awaited = bits & static_cast<std::uint8_t>(~ignored);
        return awaited != 0 ? awaited : bits;
    }
    // The time the spin's last read gave its value for.
    Nanoseconds LastStatusTime() const { return lastStatusTime_; }
    // A read of Input Status #1 gave `value`, the status as it was at `at`.
    void StatusRead(std::uint8_t value, Nanoseconds at);

private:
    enum class Last : std::uint8_t { Other, ScanRead, StatusRead };
    Last last_ = Last::Other;
    std::uint8_t lastStatus_ = 0;
    // In the current spin.
    std::uint8_t statusBitsSeenRising_ = 0;
    std::uint8_t statusBitsSeenFalling_ = 0;
    Nanoseconds lastStatusTime_ = 0;
    int unchangedScanReads_ = 0;
    int readsOfTheByte_ = 0;  // in the current spin, of the byte it reads
    std::uint64_t deliveredAtLastRead_ = 0;
};
