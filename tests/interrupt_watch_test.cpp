/*
 * Sends real SIGINT and SIGTERM to the test's own process and waits for the watch's callback to
 * count them, with HoldInterrupts called before the watch exists and ReleaseInterrupts after it is
 * gone.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "platform/window/interrupt_watch.h"

namespace {

TEST(InterruptWatch, SigintAndSigtermReachTheWatchInsteadOfEndingTheProcess) {
    HoldInterrupts();
    std::mutex mutex;
    std::condition_variable heard;
    int count = 0;
    {
        const InterruptWatch watch([&] {
            std::lock_guard<std::mutex> guard(mutex);
            ++count;
            heard.notify_all();
        });
        for (int signal : {SIGINT, SIGTERM}) {
            // Taken before the signal goes out: the wait tests count, so a callback that runs
            // before the wait begins is still noticed.
            const int before = count;
            ::kill(::getpid(), signal);
            std::unique_lock<std::mutex> lock(mutex);
            EXPECT_TRUE(heard.wait_for(lock, std::chrono::seconds(5), [&] { return count == before + 1; }))
                << "signal " << signal;
        }
    }
    EXPECT_EQ(count, 2);
    ReleaseInterrupts();
}

}  // namespace
