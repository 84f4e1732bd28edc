// The host's signals, taken on a thread of their own so that what they do
// may lock and wake (a signal handler may do neither). Every front end uses
// it, and they all give the same answers:
//   SIGINT                      the interrupt: Ctrl+Break for the program
//   SIGTSTP / SIGCONT           stop / carry on
//   SIGWINCH                    the terminal's size changed
//   every other signal whose default action ends the process (SIGTERM,
//   SIGHUP, SIGQUIT, SIGUSR1, SIGPIPE, SIGALRM, the real-time signals, ...)
//                               the end: the first one counts, later ones
//                               change nothing
// The faults (SIGSEGV and the like) are not watched: they cannot wait. Nor
// are the ones the kernel sends to the thread that caused them (a write to a
// closed pipe, past the file size limit): held, they only make the call fail.
#pragma once

#include <atomic>
#include <functional>
#include <thread>

#include "platform/kit/wake_pipe.h"

// Blocks the watched signals on the calling thread, and so on every thread it
// starts afterwards: call it first in main, before any other thread exists,
// so that none of them can take a signal the watch is waiting for.
void HoldWatchedSignals();

// Whether the watch ends the run at `signal`.
bool EndsTheRun(int signal);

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
    // Ends the watch through a pipe of its own, which no other process can
    // reach: no signal turns it off.
    ~SignalWatch();
    SignalWatch(const SignalWatch&) = delete;
    SignalWatch& operator=(const SignalWatch&) = delete;

    // The signal that ended the run, or 0.
    int EndingSignal() const { return ending_.load(); }

private:
    void DispatchWaiting();
    void Dispatch(int signal);

    SignalHandlers handlers_;
    std::atomic<int> ending_{0};
    int signals_ = -1;  // a signalfd of the watched signals
    WakePipe endOfWatch_;
    std::thread thread_;
};
