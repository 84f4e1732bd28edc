// The host keyboard by position: every PC key has its place, and each place
// sends what that PC key sends.
#include <gtest/gtest.h>

#include <vector>

#include <SDL_keyboard.h>

#include "platform/window/sdl_key_map.h"

namespace {

// Only the first `length` bytes belong to the sequence. A length of zero gives an empty vector,
// which is what the release of Pause is compared with.
std::vector<std::uint8_t> Bytes(const ScanSequence& sequence) {
    return {sequence.bytes, sequence.bytes + sequence.length};
}

// Counts how many host scancodes lead to each PC key: 0 would mean a key that cannot be reached, 2
// a key with two places.
TEST(SdlKeyMap, EveryPcKeyHasAPlaceAndOnlyTheIsoKeyShares) {
    std::vector<int> places(PcKeyCount, 0);
    for (int code = 0; code < SDL_NUM_SCANCODES; ++code) {
        if (const std::optional<PcKey> key = PcKeyAt(static_cast<SDL_Scancode>(code))) {
            ++places[static_cast<int>(*key)];
        }
    }
    for (int i = 0; i < PcKeyCount; ++i) {
        // The index is cast straight to a key, so the keys have to be numbered from 0 to
        // PcKeyCount - 1 without gaps.
        const PcKey key = static_cast<PcKey>(i);
        // The ISO key beside Enter is wired as the US backslash.
        EXPECT_EQ(places[i], key == PcKey::Backslash ? 2 : 1) << KeyInfo(key).name;
    }
}

TEST(SdlKeyMap, PlacesSendThePcKeysBytes) {
    struct Case {
        SDL_Scancode scancode;
        std::vector<std::uint8_t> make;
        std::vector<std::uint8_t> release;
    };
    // A plain key's release is its press byte with bit 7 set, 0x39 becoming 0xB9. The prefix 0xE0
    // is all that tells the keypad's Enter from the main one. Print Screen sends two prefixed
    // codes and releases them in reverse order, while Pause sends its release codes as part of the
    // press and nothing afterwards.
    const Case cases[] = {
        {SDL_SCANCODE_SPACE, {0x39}, {0xB9}},
        {SDL_SCANCODE_ESCAPE, {0x01}, {0x81}},
        {SDL_SCANCODE_RETURN, {0x1C}, {0x9C}},
        {SDL_SCANCODE_KP_ENTER, {0xE0, 0x1C}, {0xE0, 0x9C}},
        {SDL_SCANCODE_SCROLLLOCK, {0x46}, {0xC6}},
        {SDL_SCANCODE_PAUSE, {0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5}, {}},
        {SDL_SCANCODE_PRINTSCREEN, {0xE0, 0x2A, 0xE0, 0x37}, {0xE0, 0xB7, 0xE0, 0xAA}},
        // Q and A are where a US keyboard has them, whatever the layout prints.
        {SDL_SCANCODE_Q, {0x10}, {0x90}},
        {SDL_SCANCODE_A, {0x1E}, {0x9E}},
        {SDL_SCANCODE_GRAVE, {0x29}, {0xA9}},
        {SDL_SCANCODE_NONUSHASH, {0x2B}, {0xAB}},
        {SDL_SCANCODE_RCTRL, {0xE0, 0x1D}, {0xE0, 0x9D}},
        {SDL_SCANCODE_RALT, {0xE0, 0x38}, {0xE0, 0xB8}},
        {SDL_SCANCODE_LGUI, {0xE0, 0x5B}, {0xE0, 0xDB}},
        {SDL_SCANCODE_APPLICATION, {0xE0, 0x5D}, {0xE0, 0xDD}},
        {SDL_SCANCODE_KP_DIVIDE, {0xE0, 0x35}, {0xE0, 0xB5}},
        {SDL_SCANCODE_SLASH, {0x35}, {0xB5}},
        {SDL_SCANCODE_KP_MULTIPLY, {0x37}, {0xB7}},
        {SDL_SCANCODE_NUMLOCKCLEAR, {0x45}, {0xC5}},
        {SDL_SCANCODE_UP, {0xE0, 0x48}, {0xE0, 0xC8}},
        {SDL_SCANCODE_KP_8, {0x48}, {0xC8}},
        {SDL_SCANCODE_F11, {0x57}, {0xD7}},
    };
    for (const Case& c : cases) {
        const std::optional<PcKey> key = PcKeyAt(c.scancode);
        // This has to end the test on failure, because the next lines dereference the optional.
        ASSERT_TRUE(key.has_value()) << SDL_GetScancodeName(c.scancode);
        EXPECT_EQ(Bytes(MakeSequence(*key)), c.make) << SDL_GetScancodeName(c.scancode);
        EXPECT_EQ(Bytes(BreakSequence(*key)), c.release) << SDL_GetScancodeName(c.scancode);
    }
}

// NONUSBACKSLASH is not the ISO key that shares the backslash's place; that one is NONUSHASH,
// which sends 0x2B.
TEST(SdlKeyMap, KeysAPcKeyboardLacksSendNothing) {
    for (SDL_Scancode scancode : {SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_NONUSBACKSLASH, SDL_SCANCODE_VOLUMEUP,
                                  SDL_SCANCODE_F13, SDL_SCANCODE_KP_EQUALS, SDL_SCANCODE_MUTE}) {
        EXPECT_FALSE(PcKeyAt(scancode).has_value()) << SDL_GetScancodeName(scancode);
    }
}

}  // namespace
