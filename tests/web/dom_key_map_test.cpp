// The browser's keys by place (KeyboardEvent.code, as the UI Events spec
// names them): each of a 104-key keyboard's places is a different PC key, and
// each sends what that PC key sends.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "platform/web/dom_key_map.h"

namespace {

// As the page looks a code up: among the places, by name.
std::optional<PcKey> PcKeyForCode(const std::string& code) {
    // PlaceCode gives null past the last place, which ends the walk.
    for (int place = 0; PlaceCode(place) != nullptr; ++place) {
        // This compares the text, case included, so "space" does not find Space.
        if (code == PlaceCode(place)) {
            return PcKeyAtPlace(place);
        }
    }
    return std::nullopt;
}

std::vector<std::uint8_t> Bytes(const ScanSequence& sequence) {
    // Takes exactly `length` bytes, so a sequence of length 0 gives an empty vector, as Pause's
    // release needs. Pointers do not convert to bytes, so the braces pick the iterator-range
    // constructor.
    return {sequence.bytes, sequence.bytes + sequence.length};
}

std::vector<std::string> CodesOfA104KeyKeyboard() {
    // 46 codes here, then 12 function keys, 20 digits and 26 letters make 104.
    std::vector<std::string> codes = {
        "Escape", "PrintScreen", "ScrollLock", "Pause", "Backquote", "Minus", "Equal", "Backspace", "Tab",
        "BracketLeft", "BracketRight", "Backslash", "CapsLock", "Semicolon", "Quote", "Enter", "ShiftLeft",
        "Comma", "Period", "Slash", "ShiftRight", "ControlLeft", "MetaLeft", "AltLeft", "Space", "AltRight",
        "MetaRight", "ContextMenu", "ControlRight", "Insert", "Home", "PageUp", "Delete", "End", "PageDown",
        "ArrowUp", "ArrowLeft", "ArrowDown", "ArrowRight", "NumLock", "NumpadDivide", "NumpadMultiply",
        "NumpadSubtract", "NumpadAdd", "NumpadEnter", "NumpadDecimal"};
    for (int i = 1; i <= 12; ++i) {
        codes.push_back("F" + std::to_string(i));
    }
    for (char c = '0'; c <= '9'; ++c) {
        // The std::string has to come first: a literal plus a char would be pointer arithmetic.
        codes.push_back(std::string("Digit") + c);
        codes.push_back(std::string("Numpad") + c);
    }
    for (char c = 'A'; c <= 'Z'; ++c) {
        codes.push_back(std::string("Key") + c);
    }
    return codes;
}

TEST(DomKeyMap, EachPlaceOfA104KeyKeyboardIsADifferentPcKey) {
    const std::vector<std::string> codes = CodesOfA104KeyKeyboard();
    // Works together with the set below: as many codes as PcKeyCount, no two sharing a key, leaves
    // no PC key without a place.
    ASSERT_EQ(codes.size(), static_cast<std::size_t>(PcKeyCount));
    std::set<PcKey> keys;
    for (const std::string& code : codes) {
        const std::optional<PcKey> key = PcKeyForCode(code);
        ASSERT_TRUE(key.has_value()) << code;
        EXPECT_TRUE(keys.insert(*key).second) << code << " is a second " << KeyInfo(*key).name;
    }
}

TEST(DomKeyMap, PlacesSendThePcKeysBytes) {
    struct Case {
        const char* code;
        std::vector<std::uint8_t> make;
        std::vector<std::uint8_t> release;
    };
    // Apart from Pause, a release repeats the make with 0x80 added to its last byte: 0x1C becomes
    // 0x9C, and 0xE0 0x1C becomes 0xE0 0x9C. The prefix alone separates Enter from NumpadEnter and
    // ArrowUp from Numpad8. Pause sends everything on the press, so its release is empty. OSLeft
    // and MetaLeft expect the same bytes: two codes may stand for one key.
    const Case cases[] = {
        {"Space", {0x39}, {0xB9}},
        {"Escape", {0x01}, {0x81}},
        {"Enter", {0x1C}, {0x9C}},
        {"NumpadEnter", {0xE0, 0x1C}, {0xE0, 0x9C}},
        {"ScrollLock", {0x46}, {0xC6}},
        {"Pause", {0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5}, {}},
        // Where a US keyboard has them, whatever the layout prints there.
        {"KeyQ", {0x10}, {0x90}},
        {"KeyA", {0x1E}, {0x9E}},
        {"Quote", {0x28}, {0xA8}},
        {"Equal", {0x0D}, {0x8D}},
        {"Backquote", {0x29}, {0xA9}},
        {"ControlRight", {0xE0, 0x1D}, {0xE0, 0x9D}},
        {"MetaLeft", {0xE0, 0x5B}, {0xE0, 0xDB}},
        {"OSLeft", {0xE0, 0x5B}, {0xE0, 0xDB}},
        {"ContextMenu", {0xE0, 0x5D}, {0xE0, 0xDD}},
        {"NumpadDivide", {0xE0, 0x35}, {0xE0, 0xB5}},
        {"NumpadDecimal", {0x53}, {0xD3}},
        {"ArrowUp", {0xE0, 0x48}, {0xE0, 0xC8}},
        {"Numpad8", {0x48}, {0xC8}},
    };
    for (const Case& c : cases) {
        const std::optional<PcKey> key = PcKeyForCode(c.code);
        ASSERT_TRUE(key.has_value()) << c.code;
        EXPECT_EQ(Bytes(MakeSequence(*key)), c.make) << c.code;
        EXPECT_EQ(Bytes(BreakSequence(*key)), c.release) << c.code;
    }
}

TEST(DomKeyMap, KeysAPcKeyboardLacksSendNothing) {
    for (const char* code : {"", "IntlBackslash", "IntlRo", "F13", "NumpadEqual", "AudioVolumeMute", "Fn", "space"}) {
        EXPECT_FALSE(PcKeyForCode(code).has_value()) << code;
    }
}

// The page hands over whatever number its script computed.
TEST(DomKeyMap, NumbersOutsideThePlacesAreNoKey) {
    int count = 0;
    while (PlaceCode(count) != nullptr) {
        ++count;
    }
    // With no places at all, count - 1 below would be -1, which is meant to have no key.
    ASSERT_GT(count, 0);
    // Tries the numbers next to both ends of the table and both ends of int; the smallest is
    // spelled as a subtraction because 2147483648 does not fit an int.
    for (int place : {-1, count, count + 1, -2147483647 - 1, 2147483647}) {
        EXPECT_EQ(PlaceCode(place), nullptr) << place;
        EXPECT_FALSE(PcKeyAtPlace(place).has_value()) << place;
    }
    EXPECT_TRUE(PcKeyAtPlace(count - 1).has_value());
}

// PcKeyForCode stops at the first match, so a repeated code would hide the later place.
TEST(DomKeyMap, EachPlaceHasACodeOfItsOwn) {
    std::set<std::string> codes;
    for (int place = 0; PlaceCode(place) != nullptr; ++place) {
        EXPECT_GT(std::strlen(PlaceCode(place)), 0U) << place;
        EXPECT_TRUE(codes.insert(PlaceCode(place)).second) << PlaceCode(place) << " is at two places";
    }
}

}  // namespace
