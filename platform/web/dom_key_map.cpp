/*
 * Maps the browser's names for key positions to PC keys through one constant table, in which a
 * key's place number is simply its index. PlaceCode gives the name at a place, so that a caller
 * can learn the numbering by counting up from 0 until it gets null. PcKeyAtPlace then turns such a
 * number into the key. Both read the same table, so the numbers agree within one build, but adding
 * or moving a row renumbers the rows after it.
 */
#include "platform/web/dom_key_map.h"

#include <iterator>

namespace {

// A row of the table. Codes are unique, but a key may stand in more than one row: MetaLeft and
// OSLeft both give LeftWindows, so a key does not lead back to a single place.
struct Placement {
    const char* code;
    PcKey key;
};

// The ISO keyboard's key beside Enter is reported as "Backslash" too, and is
// wired to the same 2Bh.
constexpr Placement Placements[] = {
    {"Escape", PcKey::Esc},
    {"F1", PcKey::F1},
    {"F2", PcKey::F2},
    {"F3", PcKey::F3},
    {"F4", PcKey::F4},
    {"F5", PcKey::F5},
    {"F6", PcKey::F6},
    {"F7", PcKey::F7},
    {"F8", PcKey::F8},
    {"F9", PcKey::F9},
    {"F10", PcKey::F10},
    {"F11", PcKey::F11},
    {"F12", PcKey::F12},
    {"PrintScreen", PcKey::PrintScreen},
    {"ScrollLock", PcKey::ScrollLock},
    // Ctrl+Pause is Break: the keyboard model sends that form itself.
    {"Pause", PcKey::Pause},
    {"Backquote", PcKey::Backquote},
    {"Digit1", PcKey::Digit1},
    {"Digit2", PcKey::Digit2},
    {"Digit3", PcKey::Digit3},
    {"Digit4", PcKey::Digit4},
    {"Digit5", PcKey::Digit5},
    {"Digit6", PcKey::Digit6},
    {"Digit7", PcKey::Digit7},
    {"Digit8", PcKey::Digit8},
    {"Digit9", PcKey::Digit9},
    {"Digit0", PcKey::Digit0},
    {"Minus", PcKey::Minus},
    {"Equal", PcKey::Equals},
    {"Backspace", PcKey::Backspace},
    {"Tab", PcKey::Tab},
    {"KeyQ", PcKey::Q},
    {"KeyW", PcKey::W},
    {"KeyE", PcKey::E},
    {"KeyR", PcKey::R},
    {"KeyT", PcKey::T},
    {"KeyY", PcKey::Y},
    {"KeyU", PcKey::U},
    {"KeyI", PcKey::I},
    {"KeyO", PcKey::O},
    {"KeyP", PcKey::P},
    {"BracketLeft", PcKey::LeftBracket},
    {"BracketRight", PcKey::RightBracket},
    {"Backslash", PcKey::Backslash},
    {"CapsLock", PcKey::CapsLock},
    {"KeyA", PcKey::A},
    {"KeyS", PcKey::S},
    {"KeyD", PcKey::D},
    {"KeyF", PcKey::F},
    {"KeyG", PcKey::G},
    {"KeyH", PcKey::H},
    {"KeyJ", PcKey::J},
    {"KeyK", PcKey::K},
    {"KeyL", PcKey::L},
    {"Semicolon", PcKey::Semicolon},
    {"Quote", PcKey::Apostrophe},
    {"Enter", PcKey::Enter},
    {"ShiftLeft", PcKey::LeftShift},
    {"KeyZ", PcKey::Z},
    {"KeyX", PcKey::X},
    {"KeyC", PcKey::C},
    {"KeyV", PcKey::V},
    {"KeyB", PcKey::B},
    {"KeyN", PcKey::N},
    {"KeyM", PcKey::M},
    {"Comma", PcKey::Comma},
    {"Period", PcKey::Period},
    {"Slash", PcKey::Slash},
    {"ShiftRight", PcKey::RightShift},
    {"ControlLeft", PcKey::LeftCtrl},
    {"MetaLeft", PcKey::LeftWindows},
    {"OSLeft", PcKey::LeftWindows},  // older browsers' name for it
    {"AltLeft", PcKey::LeftAlt},
    {"Space", PcKey::Space},
    {"AltRight", PcKey::RightAlt},
    {"MetaRight", PcKey::RightWindows},
    {"OSRight", PcKey::RightWindows},
    {"ContextMenu", PcKey::Menu},
    {"ControlRight", PcKey::RightCtrl},
    {"Insert", PcKey::Insert},
    {"Home", PcKey::Home},
    {"PageUp", PcKey::PageUp},
    {"Delete", PcKey::Delete},
    {"End", PcKey::End},
    {"PageDown", PcKey::PageDown},
    {"ArrowUp", PcKey::Up},
    {"ArrowLeft", PcKey::Left},
    {"ArrowDown", PcKey::Down},
    {"ArrowRight", PcKey::Right},
    {"NumLock", PcKey::NumLock},
    {"NumpadDivide", PcKey::KeypadDivide},
    {"NumpadMultiply", PcKey::KeypadMultiply},
    {"NumpadSubtract", PcKey::KeypadMinus},
    {"Numpad7", PcKey::Keypad7},
    {"Numpad8", PcKey::Keypad8},
    {"Numpad9", PcKey::Keypad9},
    {"NumpadAdd", PcKey::KeypadPlus},
    {"Numpad4", PcKey::Keypad4},
    {"Numpad5", PcKey::Keypad5},
    {"Numpad6", PcKey::Keypad6},
    {"Numpad1", PcKey::Keypad1},
    {"Numpad2", PcKey::Keypad2},
    {"Numpad3", PcKey::Keypad3},
    {"NumpadEnter", PcKey::KeypadEnter},
    {"Numpad0", PcKey::Keypad0},
    {"NumpadDecimal", PcKey::KeypadPeriod},
};

// Taken from the table itself, so a new row needs no other change here. It is an int to compare
// with the signed place numbers that callers pass.
constexpr int PlaceCount = static_cast<int>(std::size(Placements));

}  // namespace

// Place 0 gives "Escape" and place 1 "F1". No row has a null code, so null can only mean that the
// number is outside the table. The text is a string literal: it lasts as long as the program, and
// the caller must not free it.
const char* PlaceCode(int place) { return place >= 0 && place < PlaceCount ? Placements[place].code : nullptr; }

// Takes the number, not the code, so a key event needs no string passed in and no search, just an
// index into the table.
std::optional<PcKey> PcKeyAtPlace(int place) {
    // The number comes from outside the module, so both ends are checked before it is used as an
    // index. The empty result lets portrait_key drop the event before it touches the held keys or
    // wakes the program.
    if (place < 0 || place >= PlaceCount) {
        return std::nullopt;
    }
    return Placements[place].key;
}
