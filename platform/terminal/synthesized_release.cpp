/*
 * Keeps one key as held and works out, from the time of its last report and the gap between the
 * last two, when it counts as let go.
 */
#include "platform/terminal/synthesized_release.h"

SynthesizedRelease::Change SynthesizedRelease::Typed(PcKey key, Clock::time_point now) {
    if (held_ == key) {
        interval_ = now - last_;
        last_ = now;
        ++repeats_;
        return {};
    }
    Change change{held_, key};
    held_ = key;
    last_ = now;
    repeats_ = 0;
    return change;
}

std::optional<SynthesizedRelease::Clock::time_point> SynthesizedRelease::Deadline() const {
    if (!held_) {
        return std::nullopt;
    }
    if (repeats_ == 0) {
        return last_ + FirstRepeatWait;
    }
    // The only interval so far is the delay before repeating, which says nothing of the rate.
    if (repeats_ == 1) {
        return last_ + LongestRepeatGap;
    }
    // Repeats 30 ms apart give 90, raised to 150; 100 ms apart give 300.
    const Clock::duration gap = std::clamp<Clock::duration>(3 * interval_, ShortestRepeatGap, LongestRepeatGap);
    return last_ + gap;
}

std::optional<PcKey> SynthesizedRelease::Expire(Clock::time_point now) {
    const auto deadline = Deadline();
    if (!deadline || now < *deadline) {
        return std::nullopt;
    }
    return ReleaseAll();
}

std::optional<PcKey> SynthesizedRelease::ReleaseAll() {
    const std::optional<PcKey> released = held_;
    held_.reset();
    repeats_ = 0;
    return released;
}
