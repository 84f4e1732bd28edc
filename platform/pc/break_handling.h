// The DOS process's break handling. The host's interrupt (SIGINT) reaches
// the keyboard as Ctrl+Break; DOS checks for a break on its calls and ends
// the program through its break handler, which answers with status 255.
#pragma once

#include <atomic>

#include "platform/pc/keyboard.h"

inline constexpr std::uint8_t BreakExitStatus = 255;

class BreakHandling {
public:
    // Safe from a signal handler: only a flag, taken at the next Send.
    void Request() { requested_.store(true); }
    bool Requested() const { return requested_.load(); }
    // A requested break goes to the keyboard at `at`: true if there was one.
    // Ctrl stays held, as a hand holds it a moment longer: Pause sends
    // nothing on release, so the port keeps C6h until the program next
    // looks, even after an animation it was playing. Letting Ctrl go (9Dh)
    // would hide the break from it.
    bool SendRequested(Keyboard& keyboard, Nanoseconds at);
    // At a DOS call: whether a break the keyboard saw ends the process now.
    // Each break ends at most one call.
    static bool EndsTheCall(Keyboard& keyboard);

private:
    std::atomic<bool> requested_{false};
};
