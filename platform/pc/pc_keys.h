// The 104 keys of a PC keyboard and the scan code set 1 bytes each sends.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

enum class PcKey : std::uint8_t {
    Esc, F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12, PrintScreen, ScrollLock, Pause,
    Backquote, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9, Digit0,
    Minus, Equals, Backspace,
    Tab, Q, W, E, R, T, Y, U, I, O, P, LeftBracket, RightBracket, Backslash,
    CapsLock, A, S, D, F, G, H, J, K, L, Semicolon, Apostrophe, Enter,
    LeftShift, Z, X, C, V, B, N, M, Comma, Period, Slash, RightShift,
    LeftCtrl, LeftWindows, LeftAlt, Space, RightAlt, RightWindows, Menu, RightCtrl,
    Insert, Home, PageUp, Delete, End, PageDown, Up, Left, Down, Right,
    NumLock, KeypadDivide, KeypadMultiply, KeypadMinus, Keypad7, Keypad8, Keypad9, KeypadPlus,
    Keypad4, Keypad5, Keypad6, Keypad1, Keypad2, Keypad3, KeypadEnter, Keypad0, KeypadPeriod,
};

inline constexpr int PcKeyCount = static_cast<int>(PcKey::KeypadPeriod) + 1;

// Up to six bytes: Pause's press is the longest sequence.
struct ScanSequence {
    std::uint8_t bytes[6] = {};
    std::uint8_t length = 0;
};

struct PcKeyInfo {
    std::string_view name;  // as key scripts and the README name it
    std::uint8_t number;    // make code; break code is number + 80h
    bool extended;          // sent with an E0h prefix
};

const PcKeyInfo& KeyInfo(PcKey key);
std::optional<PcKey> KeyByName(std::string_view name);

// What the keyboard sends when the key goes down and when it comes up.
// Pause sends E1h 1Dh 45h E1h 9Dh C5h on press and nothing on release; the
// Ctrl+Break form is the keyboard's business (see Keyboard).
ScanSequence MakeSequence(PcKey key);
ScanSequence BreakSequence(PcKey key);
