/*
 * Turns a key into the bytes it sends on press and release, and looks a key up by its script name.
 * All of it rests on one constant table indexed by the PcKey value. MakeSequence and BreakSequence
 * read a key's number there and let KeySequence add the prefix, except for Pause and PrintScreen,
 * whose sequences are written out whole.
 */
#include "platform/pc/pc_keys.h"

namespace {

// Entries must stand in the order of PcKey, since the enum value is the index and nothing checks
// that they agree. A row too few would still compile and leave an empty entry at the end.
constexpr PcKeyInfo Keys[PcKeyCount] = {
    {"Esc", 0x01, false},         {"F1", 0x3B, false},          {"F2", 0x3C, false},
    {"F3", 0x3D, false},          {"F4", 0x3E, false},          {"F5", 0x3F, false},
    {"F6", 0x40, false},          {"F7", 0x41, false},          {"F8", 0x42, false},
    {"F9", 0x43, false},          {"F10", 0x44, false},         {"F11", 0x57, false},
    {"F12", 0x58, false},         {"PrintScreen", 0x37, true},  {"ScrollLock", 0x46, false},
    {"Pause", 0x45, false},       {"Backquote", 0x29, false},   {"1", 0x02, false},
    {"2", 0x03, false},           {"3", 0x04, false},           {"4", 0x05, false},
    {"5", 0x06, false},           {"6", 0x07, false},           {"7", 0x08, false},
    {"8", 0x09, false},           {"9", 0x0A, false},           {"0", 0x0B, false},
    {"Minus", 0x0C, false},       {"Equals", 0x0D, false},      {"Backspace", 0x0E, false},
    {"Tab", 0x0F, false},         {"Q", 0x10, false},           {"W", 0x11, false},
    {"E", 0x12, false},           {"R", 0x13, false},           {"T", 0x14, false},
    {"Y", 0x15, false},           {"U", 0x16, false},           {"I", 0x17, false},
    {"O", 0x18, false},           {"P", 0x19, false},           {"LeftBracket", 0x1A, false},
    {"RightBracket", 0x1B, false}, {"Backslash", 0x2B, false},  {"CapsLock", 0x3A, false},
    {"A", 0x1E, false},           {"S", 0x1F, false},           {"D", 0x20, false},
    {"F", 0x21, false},           {"G", 0x22, false},           {"H", 0x23, false},
    {"J", 0x24, false},           {"K", 0x25, false},           {"L", 0x26, false},
    {"Semicolon", 0x27, false},   {"Apostrophe", 0x28, false},  {"Enter", 0x1C, false},
    {"LeftShift", 0x2A, false},   {"Z", 0x2C, false},           {"X", 0x2D, false},
    {"C", 0x2E, false},           {"V", 0x2F, false},           {"B", 0x30, false},
    {"N", 0x31, false},           {"M", 0x32, false},           {"Comma", 0x33, false},
    {"Period", 0x34, false},      {"Slash", 0x35, false},       {"RightShift", 0x36, false},
    {"LeftCtrl", 0x1D, false},    {"LeftWindows", 0x5B, true},  {"LeftAlt", 0x38, false},
    {"Space", 0x39, false},       {"RightAlt", 0x38, true},     {"RightWindows", 0x5C, true},
    {"Menu", 0x5D, true},         {"RightCtrl", 0x1D, true},    {"Insert", 0x52, true},
    {"Home", 0x47, true},         {"PageUp", 0x49, true},       {"Delete", 0x53, true},
    {"End", 0x4F, true},          {"PageDown", 0x51, true},     {"Up", 0x48, true},
    {"Left", 0x4B, true},         {"Down", 0x50, true},         {"Right", 0x4D, true},
    {"NumLock", 0x45, false},     {"KeypadDivide", 0x35, true}, {"KeypadMultiply", 0x37, false},
    {"KeypadMinus", 0x4A, false}, {"Keypad7", 0x47, false},     {"Keypad8", 0x48, false},
    {"Keypad9", 0x49, false},     {"KeypadPlus", 0x4E, false},  {"Keypad4", 0x4B, false},
    {"Keypad5", 0x4C, false},     {"Keypad6", 0x4D, false},     {"Keypad1", 0x4F, false},
    {"Keypad2", 0x50, false},     {"Keypad3", 0x51, false},     {"KeypadEnter", 0x1C, true},
    {"Keypad0", 0x52, false},     {"KeypadPeriod", 0x53, false},
};

// Does not check for room: the caller keeps the length below six before the call. KeySequence adds
// two bytes at most.
void Append(ScanSequence& sequence, std::uint8_t byte) { sequence.bytes[sequence.length++] = byte; }

// `code` is the make or the break code, and the prefix comes first either way: RightCtrl gives E0h
// 1Dh on press and E0h 9Dh on release, LeftCtrl just 1Dh and 9Dh.
ScanSequence KeySequence(PcKey key, std::uint8_t code) {
    ScanSequence sequence;
    if (KeyInfo(key).extended) {
        Append(sequence, 0xE0);
    }
    Append(sequence, code);
    return sequence;
}

}  // namespace

// `key` must be one of the enumerators, as it indexes the table unchecked.
const PcKeyInfo& KeyInfo(PcKey key) { return Keys[static_cast<int>(key)]; }

// Matches the whole name, case included: "1" finds Digit1, while "digit1" gives nullopt.
std::optional<PcKey> KeyByName(std::string_view name) {
    for (int i = 0; i < PcKeyCount; ++i) {
        if (Keys[i].name == name) {
            return static_cast<PcKey>(i);
        }
    }
    return std::nullopt;
}

ScanSequence MakeSequence(PcKey key) {
    // The table alone would give 45h without a prefix, the same byte as NumLock.
    if (key == PcKey::Pause) {
        return {{0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5}, 6};
    }
    if (key == PcKey::PrintScreen) {
        return {{0xE0, 0x2A, 0xE0, 0x37}, 4};
    }
    return KeySequence(key, KeyInfo(key).number);
}

ScanSequence BreakSequence(PcKey key) {
    if (key == PcKey::Pause) {
        return {};
    }
    // The press undone in reverse order: 37h comes up as B7h, then the prefixed 2Ah as AAh.
    if (key == PcKey::PrintScreen) {
        return {{0xE0, 0xB7, 0xE0, 0xAA}, 4};
    }
    // The numbers in the table are all below 80h, so setting bit 7 is the same as adding 80h: 1Eh
    // becomes 9Eh.
    return KeySequence(key, static_cast<std::uint8_t>(KeyInfo(key).number | 0x80));
}
