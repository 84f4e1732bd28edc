// The machine's real-clock wait on the page's one thread: the program's
// frames are suspended (Asyncify) until a timer at the deadline fires or the
// host wakes them after a key; no thread blocks and nothing polls.
#include <emscripten.h>

#include <cmath>

#include "platform/pc/real_clock_wait.h"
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

}  // namespace

void WaitForWake(std::condition_variable&, std::unique_lock<std::mutex>& lock,
                 std::chrono::steady_clock::time_point deadline, const std::function<bool()>& woken) {
    while (!woken()) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) {
            return;
        }
        const double delay = deadline == std::chrono::steady_clock::time_point::max()
                                 ? INFINITY
                                 : std::chrono::duration<double, std::milli>(deadline - now).count();
        lock.unlock();
        portrait_await_wake(delay);
        lock.lock();
    }
}

void WakeWaitingProgram() { portrait_wake(); }
