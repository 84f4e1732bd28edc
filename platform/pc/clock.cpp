/*
 * Supplies what differs between the two clocks: the virtual one jumps a wait to its end or its
 * limit, the host one sleeps in its time source and then reads it.
 */
#include "platform/pc/clock.h"

#include <algorithm>

bool Clock::ReadTime() {
    credit_ = ChargedPerTimeRead;
    Catch();
    return now_ >= due_;
}

bool VirtualClock::WaitUntil(std::condition_variable&, std::unique_lock<std::mutex>&, Nanoseconds deadline,
                             const std::function<bool()>&) {
    // A deadline equal to the limit is already out of reach; with no limit set, a wait for Never
    // fails and leaves the time where it stands.
    if (deadline >= limit_) {
        SetVirtualNow(std::max(Now(), limit_ == Never ? Now() : limit_));
        return false;
    }
    SetVirtualNow(std::max(Now(), deadline));
    return true;
}

void HostClock::Catch() { now_ = std::max(now_, HostNow()); }

bool HostClock::WaitUntil(std::condition_variable& wake, std::unique_lock<std::mutex>& lock, Nanoseconds deadline,
                          const std::function<bool()>& ready) {
    // The deadline counts from start_; Never, or a sum that would pass it, sleeps without an end.
    source_.SleepUntil(wake, lock, deadline >= Never - start_ ? Never : start_ + deadline, ready);
    Catch();
    return true;
}

std::unique_ptr<Clock> MakeClock(ClockKind kind, TimeSource& source) {
    if (kind == ClockKind::Virtual) {
        return std::make_unique<VirtualClock>(source);
    }
    return std::make_unique<HostClock>(source);
}
