// The machine's real clock on the page's one thread: a sleep suspends the
// program's frames (Asyncify) until a timer at the deadline fires or the
// host wakes them after a key; no thread blocks and nothing polls.
#include <emscripten.h>

#include <cmath>

#include "platform/web/page_hooks.h"

namespace {

// `delay` in milliseconds, or Infinity for no timer; a timer longer than
// setTimeout can count wakes early, and the caller waits again. The wake
// resolves from a handler's own microtask, when no compiled code is on the
// stack.
EM_ASYNC_JS(void, portrait_await_wake, (double delay), {
    await new Promise((resolve) => {
        const timer = delay === Infinity ? 0 : setTimeout(wake, Math.min(Math.ceil(delay), 0x7fffffff));
        function wake() {
            clearTimeout(timer);
            Module.portraitWake = null;
            resolve();
        }
        Module.portraitWake = wake;
    });
});

EM_JS(void, portrait_wake, (), {
    if (Module.portraitWake) {
        Module.portraitWake();
    }
});

class PageTimeSource final : public TimeSource {
public:
    Nanoseconds Now() const override { return SteadyNow(); }

    // The page has one thread: nobody can notify `wake`, so it is not used.
    void SleepUntil(std::condition_variable&, std::unique_lock<std::mutex>& lock, Nanoseconds until,
                    const std::function<bool()>& ready) override {
        while (!ready()) {
            const Nanoseconds now = Now();
            if (now >= until) {
                return;
            }
            const double delay = until == Never ? INFINITY : static_cast<double>(until - now) / 1e6;
            lock.unlock();
            portrait_await_wake(delay);
            lock.lock();
        }
    }
};

}  // namespace

TimeSource& PageTime() {
    static PageTimeSource source;
    return source;
}

void WakeWaitingProgram() { portrait_wake(); }
