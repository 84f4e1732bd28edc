// The one signal watch every front end uses: each signal reaches its own
// handler on the watch's thread instead of ending the process.
#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "platform/kit/signal_watch.h"

namespace {

// What the handlers heard, in order, read and written under one lock.
class Heard {
public:
    std::function<void()> Note(std::string what) {
        return [this, what] { Add(what); };
    }
    void Add(const std::string& what) {
        std::lock_guard<std::mutex> guard(mutex_);
        heard_.push_back(what);
        changed_.notify_all();
    }
    // Waits until `count` things were heard; what they were.
    std::vector<std::string> WaitFor(std::size_t count) {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait_for(lock, std::chrono::seconds(5), [&] { return heard_.size() >= count; });
        return heard_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> heard_;
};

TEST(SignalWatch, EachSignalReachesItsHandlerInsteadOfTheDefaultAction) {
    HoldWatchedSignals();
    Heard heard;
    const SignalWatch watch({.interrupt = heard.Note("interrupt"),
                             .end = [&heard](int signal) { heard.Add("end " + std::to_string(signal)); },
                             .suspend = heard.Note("suspend"),
                             .resume = heard.Note("resume"),
                             .resize = heard.Note("resize")});
    const int sent[] = {SIGINT, SIGWINCH, SIGTSTP, SIGCONT};
    for (std::size_t i = 0; i < std::size(sent); ++i) {
        ::kill(::getpid(), sent[i]);
        heard.WaitFor(i + 1);
    }
    EXPECT_EQ(heard.WaitFor(4), (std::vector<std::string>{"interrupt", "resize", "suspend", "resume"}));
    EXPECT_EQ(watch.EndingSignal(), 0);
}

TEST(SignalWatch, TheFirstEndingSignalCountsAndLaterOnesChangeNothing) {
    HoldWatchedSignals();
    Heard heard;
    const SignalWatch watch({.interrupt = heard.Note("interrupt"),
                             .end = [&heard](int signal) { heard.Add("end " + std::to_string(signal)); },
                             .suspend = heard.Note("suspend")});
    ::kill(::getpid(), SIGTERM);
    heard.WaitFor(1);
    // Still heard after the end: the interrupt, which shows the watch took
    // the two signals sent before it. A stop while ending is ignored.
    ::kill(::getpid(), SIGHUP);
    ::kill(::getpid(), SIGTSTP);
    ::kill(::getpid(), SIGQUIT);
    ::kill(::getpid(), SIGINT);
    EXPECT_EQ(heard.WaitFor(2), (std::vector<std::string>{"end " + std::to_string(SIGTERM), "interrupt"}));
    EXPECT_EQ(watch.EndingSignal(), SIGTERM);
}

}  // namespace
