#include "platform/pc/keyboard.h"

#include <algorithm>

namespace {

bool CtrlDown(const Keyboard& keyboard) {
    return keyboard.down[static_cast<std::size_t>(PcKey::LeftCtrl)] ||
           keyboard.down[static_cast<std::size_t>(PcKey::RightCtrl)];
}

void Send(Keyboard& keyboard, Nanoseconds time, PcKey key, KeyAction action,
          const ScanSequence& sequence) {
    for (std::uint8_t i = 0; i < sequence.length; ++i) {
        const Nanoseconds at = std::max(time, keyboard.lastQueued + KeyboardByteInterval);
        keyboard.queued.push_back({at, sequence.bytes[i]});
        keyboard.lastQueued = at;
    }
    if (keyboard.listener != nullptr) {
        keyboard.listener->OnKeyEvent({time, key, action, sequence});
    }
}

// With Ctrl held, Pause is Break: E0h 46h E0h C6h, all on the press.
constexpr ScanSequence CtrlBreakSequence{{0xE0, 0x46, 0xE0, 0xC6}, 4};

}  // namespace

void PressKey(Keyboard& keyboard, PcKey key, Nanoseconds time) {
    AdvanceKeyboard(keyboard, time);
    const auto index = static_cast<std::size_t>(key);
    if (keyboard.down[index]) {
        return;
    }
    keyboard.down[index] = true;
    // Only the most recently pressed key repeats, and never Pause.
    keyboard.repeating = key != PcKey::Pause;
    keyboard.repeatKey = key;
    keyboard.nextRepeat = keyboard.repeating ? time + TypematicDelay : Never;
    if (key == PcKey::Pause && CtrlDown(keyboard)) {
        keyboard.breakPending = true;
        Send(keyboard, time, key, KeyAction::Down, CtrlBreakSequence);
        return;
    }
    if (key == PcKey::C && CtrlDown(keyboard)) {
        keyboard.breakPending = true;
    }
    Send(keyboard, time, key, KeyAction::Down, MakeSequence(key));
}

void ReleaseKey(Keyboard& keyboard, PcKey key, Nanoseconds time) {
    AdvanceKeyboard(keyboard, time);
    const auto index = static_cast<std::size_t>(key);
    if (!keyboard.down[index]) {
        return;
    }
    keyboard.down[index] = false;
    // The repeats stop with the key and do not resume for one still held.
    if (keyboard.repeating && keyboard.repeatKey == key) {
        keyboard.repeating = false;
        keyboard.nextRepeat = Never;
    }
    Send(keyboard, time, key, KeyAction::Up, BreakSequence(key));
}

void AdvanceKeyboard(Keyboard& keyboard, Nanoseconds time) {
    for (;;) {
        const Nanoseconds byteDue = keyboard.queued.empty() ? Never : keyboard.queued.front().time;
        if (keyboard.nextRepeat <= time && keyboard.nextRepeat <= byteDue) {
            const Nanoseconds at = keyboard.nextRepeat;
            keyboard.nextRepeat += TypematicPeriod;
            Send(keyboard, at, keyboard.repeatKey, KeyAction::Repeat,
                 MakeSequence(keyboard.repeatKey));
            continue;
        }
        if (byteDue > time) {
            return;
        }
        keyboard.port = keyboard.queued.front().value;
        keyboard.queued.pop_front();
        ++keyboard.delivered;
    }
}

Nanoseconds NextKeyboardChange(const Keyboard& keyboard) {
    const Nanoseconds byteDue = keyboard.queued.empty() ? Never : keyboard.queued.front().time;
    return std::min(byteDue, keyboard.nextRepeat);
}
