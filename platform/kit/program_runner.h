// The program on a machine, on a thread of its own, so the host's thread is
// free to draw and read keys. It says when the program has ended and how.
#pragma once

#include <atomic>
#include <functional>
#include <thread>

#include "platform/pc/machine.h"

class ProgramRunner {
public:
    // Starts `entry` on `machine`; `onEnded` runs on the program's thread
    // once it has ended (to wake the host), after Ended() turns true.
    ProgramRunner(Machine& machine, void (*entry)(), std::function<void()> onEnded);
    // Stops the machine if the program still runs, and waits for it.
    ~ProgramRunner();
    ProgramRunner(const ProgramRunner&) = delete;
    ProgramRunner& operator=(const ProgramRunner&) = delete;

    bool Ended() const { return ended_.load(); }
    // Waits for the end; how the program ended.
    RunOutcome Wait();

private:
    Machine& machine_;
    RunOutcome outcome_{};
    std::atomic<bool> ended_{false};
    std::thread thread_;
};
