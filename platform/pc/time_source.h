// Where the machine's real clock reads its time and sleeps: the host's
// steady clock, or one a test moves by hand.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>

#include "platform/pc/nanoseconds.h"
#include "platform/pc/keyboard.h"

class TimeSource {
public:
    virtual ~TimeSource() = default;
    // From a fixed origin of the source's own; never goes back. Any thread.
    virtual Nanoseconds Now() const = 0;
    // Sleeps on `wake`, which `lock` guards, until Now() reaches `until`
    // (Never: no limit) or `ready` holds, whichever is first.
    virtual void SleepUntil(std::condition_variable& wake, std::unique_lock<std::mutex>& lock, Nanoseconds until,
                            const std::function<bool()>& ready) = 0;
};

// The host's steady clock.
TimeSource& SteadyTime();
// Its reading, for another source on the same clock.
Nanoseconds SteadyNow();
