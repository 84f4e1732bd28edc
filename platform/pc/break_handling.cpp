/*
 * Turns a requested interrupt into key events and lets one DOS call consume the resulting break;
 * the exchange clears the request, so several made before a send merge into one.
 */
#include "platform/pc/break_handling.h"

bool BreakHandling::SendRequested(Keyboard& keyboard, Nanoseconds at) {
    if (!requested_.exchange(false)) {
        return false;
    }
    PressKey(keyboard, PcKey::LeftCtrl, at);
    PressKey(keyboard, PcKey::Pause, at);
    ReleaseKey(keyboard, PcKey::Pause, at);
    return true;
}

bool BreakHandling::EndsTheCall(Keyboard& keyboard) {
    if (!keyboard.breakPending) {
        return false;
    }
    keyboard.breakPending = false;
    return true;
}
