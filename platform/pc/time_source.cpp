/*
 * Implements TimeSource on std::chrono::steady_clock, counting nanoseconds from that clock's epoch
 * so that Now() and the deadlines given to SleepUntil share one scale.
 */
#include "platform/pc/time_source.h"

#include <chrono>

namespace {

class SteadyTimeSource final : public TimeSource {
public:
    Nanoseconds Now() const override { return SteadyNow(); }

    void SleepUntil(std::condition_variable& wake, std::unique_lock<std::mutex>& lock, Nanoseconds until,
                    const std::function<bool()>& ready) override {
        // Never stands for no deadline, so it is not turned into a time point: this wait ends only
        // once `ready` holds.
        if (until == Never) {
            wake.wait(lock, ready);
            return;
        }
        wake.wait_until(lock, std::chrono::steady_clock::time_point(std::chrono::nanoseconds(until)), ready);
    }
};

}  // namespace

Nanoseconds SteadyNow() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

TimeSource& SteadyTime() {
    static SteadyTimeSource source;
    return source;
}
