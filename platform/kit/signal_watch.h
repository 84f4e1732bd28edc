// The host's signals, taken on a thread of their own so that what they do
// may lock and wake (a signal handler may do neither). Every front end uses
// it, and they all give the same answers:
//   SIGINT                      the interrupt: Ctrl+Break for the program
//   SIGTERM, SIGHUP, SIGQUIT    the end: the first one counts, later ones
//                               change nothing
//   SIGTSTP / SIGCONT           stop / carry on
//   SIGWINCH                    the terminal's size changed
// The faults (SIGSEGV and the like) are not watched: they cannot wait.
#pragma once

#include <atomic>
#include <functional>
#include <thread>

// Blocks the watched signals on the calling thread, and so on every thread it
// starts afterwards: call it first in main, before any other thread exists,
// so that none of them can take a signal the watch is waiting for.
void HoldWatchedSignals();

struct SignalHandlers {
    std::function<void()> interrupt = {};
    // With the signal's number; called once, for the first of them.
    std::function<void(int)> end = {};
    // Unset: the process just stops (and carries on at SIGCONT).
    std::function<void()> suspend = {};
    std::function<void()> resume = {};
    std::function<void()> resize = {};
};

// Stops the whole process as SIGTSTP's default would, until SIGCONT.
void StopProcess();

class SignalWatch {
public:
    // Signals already waiting (held before the watch began) are handled on
    // the calling thread before it returns; later ones on the watch's own.
    explicit SignalWatch(SignalHandlers handlers);
    ~SignalWatch();
    SignalWatch(const SignalWatch&) = delete;
    SignalWatch& operator=(const SignalWatch&) = delete;

    // The signal that ended the run, or 0.
    int EndingSignal() const { return ending_.load(); }

private:
    void Dispatch(int signal);

    SignalHandlers handlers_;
    std::atomic<int> ending_{0};
    std::thread thread_;
};
