#include "platform/kit/signal_watch.h"

#include <poll.h>
#include <pthread.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <csignal>

namespace {

// Every signal whose default action ends the process, but the faults and
// those the kernel directs at the thread that caused them, which must not
// wait (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT; SIGSYS and SIGTRAP come
// that way too when the kernel raises them, and are watched only as another
// process sends them).
constexpr int EndingSignals[] = {SIGTERM, SIGHUP,  SIGQUIT, SIGUSR1,   SIGUSR2, SIGALRM,   SIGVTALRM,
                                 SIGPROF, SIGPWR,  SIGXCPU, SIGXFSZ,   SIGSYS,  SIGTRAP,   SIGPIPE,
                                 SIGIO,   SIGSTKFLT};
constexpr int OtherWatchedSignals[] = {SIGINT, SIGTSTP, SIGCONT, SIGWINCH};

bool RealTime(int signal) { return signal >= SIGRTMIN && signal <= SIGRTMAX; }

sigset_t Watched() {
    sigset_t set;
    sigemptyset(&set);
    for (int signal : EndingSignals) {
        sigaddset(&set, signal);
    }
    for (int signal : OtherWatchedSignals) {
        sigaddset(&set, signal);
    }
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) {
        sigaddset(&set, signal);
    }
    return set;
}

}  // namespace

void HoldWatchedSignals() {
    const sigset_t set = Watched();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

bool EndsTheRun(int signal) {
    for (int ending : EndingSignals) {
        if (signal == ending) {
            return true;
        }
    }
    return RealTime(signal);
}

void StopProcess() { ::kill(::getpid(), SIGSTOP); }

SignalWatch::SignalWatch(SignalHandlers handlers) : handlers_(std::move(handlers)) {
    // Held here too, for a caller that did not: the thread then inherits it,
    // and a signal can only arrive through the signalfd.
    HoldWatchedSignals();
    const sigset_t watched = Watched();
    signals_ = ::signalfd(-1, &watched, SFD_NONBLOCK | SFD_CLOEXEC);
    // Signals that came while they were held and nobody watched are acted on
    // now, before whatever the caller starts next.
    DispatchWaiting();
    thread_ = std::thread([this] {
        pollfd ready[2] = {{signals_, POLLIN, 0}, {endOfWatch_.ReadFd(), POLLIN, 0}};
        for (;;) {
            if (::poll(ready, 2, -1) < 0) {
                continue;  // EINTR: no handler is installed, but a debugger may cause it
            }
            if (ready[1].revents != 0) {
                return;
            }
            DispatchWaiting();
        }
    });
}

SignalWatch::~SignalWatch() {
    endOfWatch_.Notify();
    thread_.join();
    ::close(signals_);
}

void SignalWatch::DispatchWaiting() {
    signalfd_siginfo info{};
    while (::read(signals_, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
        Dispatch(static_cast<int>(info.ssi_signo));
    }
}

void SignalWatch::Dispatch(int signal) {
    switch (signal) {
        case SIGINT:
            if (handlers_.interrupt) {
                handlers_.interrupt();
            }
            return;
        case SIGTSTP:
            if (ending_.load() != 0) {
                return;  // ending already: stopping now would only delay it
            }
            if (handlers_.suspend) {
                handlers_.suspend();
            } else {
                StopProcess();
            }
            return;
        case SIGCONT:
            if (handlers_.resume) {
                handlers_.resume();
            }
            return;
        case SIGWINCH:
            if (handlers_.resize) {
                handlers_.resize();
            }
            return;
        default:
            break;
    }
    int none = 0;
    if (EndsTheRun(signal) && ending_.compare_exchange_strong(none, signal) && handlers_.end) {
        handlers_.end(signal);
    }
}
