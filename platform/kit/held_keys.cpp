/*
 * Keeps one bit per key beside the machine's keyboard; ReleaseAll goes through Release, which
 * skips keys not held.
 */
#include "platform/kit/held_keys.h"

void HeldKeys::Press(PcKey key) {
    held_.set(static_cast<std::size_t>(key));
    machine_.PressKeyNow(key);
}

void HeldKeys::Release(PcKey key) {
    if (Held(key)) {
        held_.reset(static_cast<std::size_t>(key));
        machine_.ReleaseKeyNow(key);
    }
}

void HeldKeys::ReleaseAll() {
    for (int i = 0; i < PcKeyCount; ++i) {
        Release(static_cast<PcKey>(i));
    }
}
