// The PC keyboard as port 60h sees it: key events become scan code set 1
// bytes sent one after another over the keyboard's serial link, with the
// keyboard's own typematic repeat. The port keeps the last byte received.
//
// Bytes wait in the keyboard's 16-byte buffer. When a key event does not fit,
// the oldest events still waiting are dropped for it and an overrun byte
// (FFh) takes their place. A real keyboard loses the new keystrokes instead;
// dropping the old ones lets a key pressed after any flood reach the port
// within 16 bytes' time. A break whose make the port has shown is never
// dropped, so no key is left down in the program's eyes.
#pragma once

#include <bitset>
#include <cstdint>
#include <deque>
#include <limits>

#include "platform/pc/nanoseconds.h"
#include "platform/pc/pc_keys.h"

// The port a program reads the keyboard's last byte at.
inline constexpr std::uint16_t KeyboardDataPort = 0x60;
// About 11 bits at 10 kHz: the time one byte takes on the link.
inline constexpr Nanoseconds KeyboardByteInterval = 1'000'000;
// IBM's defaults: 500 ms before the first repeat, then about 10.9 a second.
inline constexpr Nanoseconds TypematicDelay = 500'000'000;
inline constexpr Nanoseconds TypematicPeriod = 91'743'119;
inline constexpr int KeyboardBufferBytes = 16;
inline constexpr std::uint8_t KeyboardOverrun = 0xFF;

enum class KeyAction : std::uint8_t { Down, Up, Repeat };

struct KeyEventRecord {
    Nanoseconds time;
    PcKey key;
    KeyAction action;
    ScanSequence bytes;
};

class KeyEventListener {
public:
    virtual void OnKeyEvent(const KeyEventRecord& record) = 0;

protected:
    ~KeyEventListener() = default;
};

struct Keyboard {
    // A key event's bytes, or the overrun byte, waiting to be sent.
    struct Waiting {
        Nanoseconds time;  // of the event: its first byte goes no earlier
        PcKey key;
        bool make;  // else a break (or the overrun byte)
        bool overrun;
        ScanSequence bytes;
        std::uint8_t sent = 0;  // of its bytes already at the port
    };
    std::bitset<PcKeyCount> down;
    std::deque<Waiting> buffer;  // oldest first
    int bufferedBytes = 0;       // not yet sent, in `buffer`
    Nanoseconds lastSent = std::numeric_limits<Nanoseconds>::min() / 2;
    // Keys whose make the port has begun to show, and no break since.
    std::bitset<PcKeyCount> shownDown;
    std::uint8_t port = 0;
    std::uint64_t delivered = 0;  // bytes that reached the port so far
    bool repeating = false;
    PcKey repeatKey = PcKey::Esc;
    Nanoseconds nextRepeat = Never;
    bool breakPending = false;  // Ctrl+C or Ctrl+Break, for DOS to report
    KeyEventListener* listener = nullptr;
};

// Events must come in time order. A press of a key already down (the host's
// own auto-repeat) and a release of a key already up are ignored.
void PressKey(Keyboard& keyboard, PcKey key, Nanoseconds time);
void ReleaseKey(Keyboard& keyboard, PcKey key, Nanoseconds time);
// Events the host lost before they reached the keyboard: the overrun byte
// says so, unless one is already waiting to be sent.
void ReportOverrun(Keyboard& keyboard, Nanoseconds time);
// Delivers the bytes due by `time` and the typematic repeats due by then.
void AdvanceKeyboard(Keyboard& keyboard, Nanoseconds time);
// When the port next changes (a byte arrives), or Never.
Nanoseconds NextKeyboardChange(const Keyboard& keyboard);
