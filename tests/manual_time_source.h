// A time source for the machine's real clock that only the test moves: the
// host "runs late" exactly where the test says. A sleep jumps to its end at
// once, as though the host woke the machine on time.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

#include "platform/pc/time_source.h"

class ManualTimeSource final : public TimeSource {
public:
    Nanoseconds Now() const override { return now_.load(); }
    void Set(Nanoseconds time) { now_.store(time); }

    void SleepUntil(std::condition_variable&, std::unique_lock<std::mutex>&, Nanoseconds until,
                    const std::function<bool()>& ready) override {
        if (ready()) {
            return;
        }
        if (until == Never) {
            ADD_FAILURE() << "the machine slept with nothing to wake it";
            throw std::runtime_error("sleep without end");
        }
        ++sleeps;
        if (until > now_.load()) {
            now_.store(until);
        }
    }

    int sleeps = 0;

private:
    std::atomic<Nanoseconds> now_{0};
};
