#include "platform/pc/keyboard.h"

#include <algorithm>

namespace {

bool CtrlDown(const Keyboard& keyboard) {
    return keyboard.down[static_cast<std::size_t>(PcKey::LeftCtrl)] ||
           keyboard.down[static_cast<std::size_t>(PcKey::RightCtrl)];
}

// Where the overrun byte or a dropped event may be: after the event on the
// link, which is never cut off mid-sequence.
std::size_t FirstUnstarted(const Keyboard& keyboard) {
    return !keyboard.buffer.empty() && keyboard.buffer.front().sent > 0 ? 1 : 0;
}

// The overrun byte waiting at the head of what has not started; its index.
std::size_t PlaceOverrun(Keyboard& keyboard, Nanoseconds time) {
    const std::size_t first = FirstUnstarted(keyboard);
    if (first == keyboard.buffer.size() || !keyboard.buffer[first].overrun) {
        const auto at = keyboard.buffer.begin() + static_cast<std::ptrdiff_t>(first);
        keyboard.buffer.insert(at, {time, PcKey::Esc, false, true, {{KeyboardOverrun}, 1}});
        ++keyboard.bufferedBytes;
    }
    return first;
}

// Drops the oldest waiting events, after the overrun byte, until `length`
// more bytes fit; a break is kept while the port would otherwise go on
// showing its key down.
void MakeRoom(Keyboard& keyboard, std::uint8_t length, Nanoseconds time) {
    if (keyboard.bufferedBytes + length <= KeyboardBufferBytes) {
        return;
    }
    std::size_t next = PlaceOverrun(keyboard, time) + 1;
    std::bitset<PcKeyCount> shown = keyboard.shownDown;  // once the kept events are sent
    while (keyboard.bufferedBytes + length > KeyboardBufferBytes && next < keyboard.buffer.size()) {
        const Keyboard::Waiting& event = keyboard.buffer[next];
        const auto key = static_cast<std::size_t>(event.key);
        if (!event.make && shown[key]) {
            shown[key] = false;
            ++next;
            continue;
        }
        keyboard.bufferedBytes -= event.bytes.length;
        keyboard.buffer.erase(keyboard.buffer.begin() + static_cast<std::ptrdiff_t>(next));
    }
}

void Send(Keyboard& keyboard, Nanoseconds time, PcKey key, KeyAction action,
          const ScanSequence& sequence) {
    if (sequence.length > 0) {
        MakeRoom(keyboard, sequence.length, time);
        keyboard.buffer.push_back({time, key, action != KeyAction::Up, false, sequence});
        keyboard.bufferedBytes += sequence.length;
    }
    if (keyboard.listener != nullptr) {
        keyboard.listener->OnKeyEvent({time, key, action, sequence});
    }
}

// The next byte goes when its event has happened and the link is free.
Nanoseconds NextByteDue(const Keyboard& keyboard) {
    return keyboard.buffer.empty() ? Never
                                   : std::max(keyboard.buffer.front().time, keyboard.lastSent + KeyboardByteInterval);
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

void ReportOverrun(Keyboard& keyboard, Nanoseconds time) {
    AdvanceKeyboard(keyboard, time);
    PlaceOverrun(keyboard, time);
}

void AdvanceKeyboard(Keyboard& keyboard, Nanoseconds time) {
    for (;;) {
        const Nanoseconds byteDue = NextByteDue(keyboard);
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
        Keyboard::Waiting& sending = keyboard.buffer.front();
        if (sending.sent == 0 && !sending.overrun) {
            keyboard.shownDown[static_cast<std::size_t>(sending.key)] = sending.make;
        }
        keyboard.port = sending.bytes.bytes[sending.sent++];
        --keyboard.bufferedBytes;
        keyboard.lastSent = byteDue;
        ++keyboard.delivered;
        if (sending.sent == sending.bytes.length) {
            keyboard.buffer.pop_front();
        }
    }
}

Nanoseconds NextKeyboardChange(const Keyboard& keyboard) {
    return std::min(NextByteDue(keyboard), keyboard.nextRepeat);
}
