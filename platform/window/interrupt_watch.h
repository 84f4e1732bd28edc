// SIGINT and SIGTERM taken on a thread of their own, so that what they do
// may lock and wake (a signal handler may do neither).
#pragma once

#include <functional>
#include <thread>

// Blocks SIGINT and SIGTERM on the calling thread, and so on every thread it
// starts afterwards: call it before any other thread exists.
void HoldInterrupts();
// Undoes HoldInterrupts, for a caller that gives up before watching.
void ReleaseInterrupts();

class InterruptWatch {
public:
    // Calls `onInterrupt` on the watching thread for each SIGINT or SIGTERM.
    explicit InterruptWatch(std::function<void()> onInterrupt);
    ~InterruptWatch();
    InterruptWatch(const InterruptWatch&) = delete;
    InterruptWatch& operator=(const InterruptWatch&) = delete;

private:
    std::function<void()> onInterrupt_;
    std::thread thread_;
};
