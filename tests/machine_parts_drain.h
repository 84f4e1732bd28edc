// The bytes a keyboard sends, for the parts' tests: those an event put at
// the port at once, and those that follow as time passes.
#pragma once

#include <vector>

#include "platform/pc/keyboard.h"

struct SentBytes {
    explicit SentBytes(Keyboard& watched) : keyboard(watched), seen(watched.delivered) {}

    void Notice() {
        if (keyboard.delivered != seen) {
            bytes.push_back(keyboard.port);
            seen = keyboard.delivered;
        }
    }
    void AdvanceTo(Nanoseconds time) {
        Notice();
        for (Nanoseconds next = NextKeyboardChange(keyboard); next <= time; next = NextKeyboardChange(keyboard)) {
            AdvanceKeyboard(keyboard, next);
            Notice();
        }
    }

    Keyboard& keyboard;
    std::uint64_t seen;
    std::vector<std::uint8_t> bytes;
};
