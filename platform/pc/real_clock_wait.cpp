/*
 * Sleeps on `wake`, testing `woken` again after each wakeup, so spurious ones don't count.
 */
#include "platform/pc/real_clock_wait.h"

void WaitForWake(std::condition_variable& wake, std::unique_lock<std::mutex>& lock,
                 std::chrono::steady_clock::time_point deadline, const std::function<bool()>& woken) {
    wake.wait_until(lock, deadline, woken);
}
