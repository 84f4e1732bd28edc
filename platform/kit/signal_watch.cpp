#include "platform/kit/signal_watch.h"

#include <pthread.h>
#include <unistd.h>

#include <csignal>

namespace {

// Sent by the destructor to end the watch.
constexpr int EndOfWatch = SIGUSR1;

constexpr int WatchedSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP, SIGCONT, SIGWINCH, EndOfWatch};

sigset_t Watched() {
    sigset_t set;
    sigemptyset(&set);
    for (int signal : WatchedSignals) {
        sigaddset(&set, signal);
    }
    return set;
}

}  // namespace

void HoldWatchedSignals() {
    const sigset_t set = Watched();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

void StopProcess() { ::kill(::getpid(), SIGSTOP); }

SignalWatch::SignalWatch(SignalHandlers handlers) : handlers_(std::move(handlers)) {
    // Held here too, for a caller that did not: the thread then inherits it,
    // and a signal can only arrive in its sigwait.
    HoldWatchedSignals();
    // Signals that came while they were held and nobody watched are acted on
    // now, before whatever the caller starts next.
    const sigset_t pending = Watched();
    const timespec now{};
    for (int signal; (signal = sigtimedwait(&pending, nullptr, &now)) > 0;) {
        Dispatch(signal);
    }
    thread_ = std::thread([this] {
        const sigset_t awaited = Watched();
        for (;;) {
            int signal = 0;
            if (sigwait(&awaited, &signal) != 0 || signal == EndOfWatch) {
                return;
            }
            Dispatch(signal);
        }
    });
}

SignalWatch::~SignalWatch() {
    pthread_kill(thread_.native_handle(), EndOfWatch);
    thread_.join();
}

void SignalWatch::Dispatch(int signal) {
    switch (signal) {
        case SIGINT:
            if (handlers_.interrupt) {
                handlers_.interrupt();
            }
            break;
        case SIGTERM:
        case SIGHUP:
        case SIGQUIT: {
            int none = 0;
            if (ending_.compare_exchange_strong(none, signal) && handlers_.end) {
                handlers_.end(signal);
            }
            break;
        }
        case SIGTSTP:
            if (ending_.load() != 0) {
                break;  // ending already: stopping now would only delay it
            }
            if (handlers_.suspend) {
                handlers_.suspend();
            } else {
                StopProcess();
            }
            break;
        case SIGCONT:
            if (handlers_.resume) {
                handlers_.resume();
            }
            break;
        case SIGWINCH:
            if (handlers_.resize) {
                handlers_.resize();
            }
            break;
        default:
            break;
    }
}
