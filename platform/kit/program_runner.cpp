/*
 * Runs the machine on a second thread that stores the outcome before it raises the ended flag;
 * Wait and the destructor both join it, so a second Wait just returns the stored outcome.
 */
#include "platform/kit/program_runner.h"

ProgramRunner::ProgramRunner(Machine& machine, void (*entry)(), std::function<void()> onEnded)
    : machine_(machine) {
    thread_ = std::thread([this, entry, onEnded = std::move(onEnded)] {
        outcome_ = machine_.Run(entry);
        ended_.store(true);
        if (onEnded) {
            onEnded();
        }
    });
}

ProgramRunner::~ProgramRunner() {
    if (thread_.joinable()) {
        machine_.Stop();
        thread_.join();
    }
}

RunOutcome ProgramRunner::Wait() {
    if (thread_.joinable()) {
        thread_.join();
    }
    return outcome_;
}
