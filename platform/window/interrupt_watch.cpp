/*
 * Turns SIGINT and SIGTERM into ordinary calls on a dedicated thread that loops in sigwait.
 * HoldInterrupts has to run first so the signals stay pending for that thread, and the destructor
 * ends the loop with a signal of its own.
 */
#include "platform/window/interrupt_watch.h"

#include <pthread.h>

#include <csignal>

namespace {

// Sent by the destructor to end the watch.
constexpr int EndOfWatch = SIGUSR1;

sigset_t Interrupts() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    return set;
}

}  // namespace

void HoldInterrupts() {
    const sigset_t set = Interrupts();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

void ReleaseInterrupts() {
    const sigset_t set = Interrupts();
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

InterruptWatch::InterruptWatch(std::function<void()> onInterrupt) : onInterrupt_(std::move(onInterrupt)) {
    // Blocked here before the thread starts, so it can only arrive in sigwait.
    sigset_t end;
    sigemptyset(&end);
    sigaddset(&end, EndOfWatch);
    pthread_sigmask(SIG_BLOCK, &end, nullptr);
    thread_ = std::thread([this] {
        sigset_t awaited = Interrupts();
        sigaddset(&awaited, EndOfWatch);
        for (;;) {
            int signal = 0;
            if (sigwait(&awaited, &signal) != 0 || signal == EndOfWatch) {
                return;
            }
            onInterrupt_();
        }
    });
}

InterruptWatch::~InterruptWatch() {
    // Aimed at the thread while blocked there, so a callback in progress finishes and the next
    // sigwait picks it up.
    pthread_kill(thread_.native_handle(), EndOfWatch);
    // The thread reaches onInterrupt_ through this, so it must end before the members are
    // destroyed.
    thread_.join();
}
