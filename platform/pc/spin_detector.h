// Decides when a spin may wait. A spin is a run of reads of one port with
// nothing else in between; only a spin that can no longer see anything new
// waits, so every value the program reads is one the hardware could have
// given at that moment.
#pragma once

#include <cstdint>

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

    // Whether the operation before is a read of Input Status #1 that showed
    // no retrace: the program is polling for one.
    bool PollingForRetrace() const { return last_ == Last::StatusWithoutRetrace; }
    void StatusRead(bool sawRetrace) { last_ = sawRetrace ? Last::Other : Last::StatusWithoutRetrace; }

private:
    enum class Last : std::uint8_t { Other, ScanRead, StatusWithoutRetrace };
    Last last_ = Last::Other;
    int unchangedScanReads_ = 0;
    int readsOfTheByte_ = 0;  // in the current spin, of the byte it reads
    std::uint64_t deliveredAtLastRead_ = 0;
};
