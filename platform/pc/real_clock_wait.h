// How the machine sleeps on the real clock: until `deadline` or until
// `woken()` holds, with `lock` held on entry and on return and let go
// meanwhile. A threaded host is woken through `wake`; a host on one thread
// (the web page) cannot block, so its version awaits a timer or the host's
// own wake, and ignores `wake`.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

void WaitForWake(std::condition_variable& wake, std::unique_lock<std::mutex>& lock,
                 std::chrono::steady_clock::time_point deadline, const std::function<bool()>& woken);
