// Releases for terminals that send none. A held key makes the terminal
// repeat it: one press, then after its repeat delay a stream of repeats
// that stops when the key is let go. So the key counts as held until no
// repeat has come for longer than the terminal would take:
// - after the first press, FirstRepeatWait (X11's default delay is 660 ms,
//   most desktops use 500-600 ms);
// - after the first repeat, LongestRepeatGap (no common rate is slower than
//   about 10 a second);
// - once the repeat rate is known, three of its intervals, but at least
//   ShortestRepeatGap so that jitter on a remote link does not let go early.
// Terminals repeat only the most recent key, as the PC keyboard does, so a
// new key lets go of the one before.
#pragma once

#include <algorithm>
#include <chrono>
#include <optional>

#include "platform/pc/pc_keys.h"

class SynthesizedRelease {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds FirstRepeatWait{750};
    static constexpr std::chrono::milliseconds LongestRepeatGap{500};
    static constexpr std::chrono::milliseconds ShortestRepeatGap{150};

    struct Change {
        std::optional<PcKey> release;  // first
        std::optional<PcKey> press;    // then
    };

    // The terminal sent `key` (a press or one of its repeats).
    Change Typed(PcKey key, Clock::time_point now);
    // Lets go of the held key if its repeats have stopped by `now`.
    std::optional<PcKey> Expire(Clock::time_point now);
    // Lets go of the held key now (the terminal switched to reporting releases).
    std::optional<PcKey> ReleaseAll();
    // When Expire has work, if a key is held.
    std::optional<Clock::time_point> Deadline() const;

private:
    std::optional<PcKey> held_;
    Clock::time_point last_{};
    Clock::duration interval_{};
    int repeats_ = 0;
};
