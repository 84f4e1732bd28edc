#include <gtest/gtest.h>

#include <vector>

#include "platform/pc/keyboard.h"

namespace {

constexpr Nanoseconds Ms = 1'000'000;

// Every byte that reaches the port up to `until`, with its arrival time.
struct Arrival {
    Nanoseconds time;
    std::uint8_t byte;
    bool operator==(const Arrival&) const = default;
};

std::vector<Arrival> Drain(Keyboard& keyboard, Nanoseconds until) {
    std::vector<Arrival> arrivals;
    for (;;) {
        const Nanoseconds next = NextKeyboardChange(keyboard);
        if (next > until) {
            return arrivals;
        }
        const std::uint64_t before = keyboard.delivered;
        AdvanceKeyboard(keyboard, next);
        if (keyboard.delivered != before) {
            arrivals.push_back({next, keyboard.port});
        }
    }
}

std::vector<std::uint8_t> Bytes(const std::vector<Arrival>& arrivals) {
    std::vector<std::uint8_t> bytes;
    for (const Arrival& a : arrivals) bytes.push_back(a.byte);
    return bytes;
}

struct SequenceCase {
    PcKey key;
    std::vector<std::uint8_t> press;
    std::vector<std::uint8_t> release;
};

TEST(Keyboard, KeysSendTheirScanCodeSet1Sequences) {
    const SequenceCase cases[] = {
        {PcKey::Space, {0x39}, {0xB9}},
        {PcKey::Esc, {0x01}, {0x81}},
        {PcKey::Enter, {0x1C}, {0x9C}},
        {PcKey::KeypadEnter, {0xE0, 0x1C}, {0xE0, 0x9C}},
        {PcKey::ScrollLock, {0x46}, {0xC6}},
        {PcKey::RightCtrl, {0xE0, 0x1D}, {0xE0, 0x9D}},
        {PcKey::Left, {0xE0, 0x4B}, {0xE0, 0xCB}},
        {PcKey::A, {0x1E}, {0x9E}},
        {PcKey::Digit0, {0x0B}, {0x8B}},
        {PcKey::F12, {0x58}, {0xD8}},
        {PcKey::Pause, {0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5}, {}},
        {PcKey::PrintScreen, {0xE0, 0x2A, 0xE0, 0x37}, {0xE0, 0xB7, 0xE0, 0xAA}},
    };
    for (const SequenceCase& c : cases) {
        Keyboard keyboard;
        PressKey(keyboard, c.key, 0);
        EXPECT_EQ(Bytes(Drain(keyboard, 100 * Ms)), c.press) << KeyInfo(c.key).name;
        ReleaseKey(keyboard, c.key, 100 * Ms);
        EXPECT_EQ(Bytes(Drain(keyboard, 200 * Ms)), c.release) << KeyInfo(c.key).name;
    }
}

TEST(Keyboard, ThePortKeepsTheLastByteAndBytesFollowOneAnother) {
    Keyboard keyboard;
    PressKey(keyboard, PcKey::KeypadEnter, 10 * Ms);
    const std::vector<Arrival> arrivals = Drain(keyboard, 20 * Ms);
    ASSERT_EQ(arrivals.size(), 2u);
    EXPECT_EQ(arrivals[0], (Arrival{10 * Ms, 0xE0}));
    EXPECT_EQ(arrivals[1], (Arrival{10 * Ms + KeyboardByteInterval, 0x1C}));
    AdvanceKeyboard(keyboard, 400 * Ms);
    EXPECT_EQ(keyboard.port, 0x1C);
}

TEST(Keyboard, CtrlPauseIsBreakAndCtrlCIsABreakToo) {
    for (PcKey ctrl : {PcKey::LeftCtrl, PcKey::RightCtrl}) {
        Keyboard keyboard;
        PressKey(keyboard, ctrl, 0);
        Drain(keyboard, 5 * Ms);
        PressKey(keyboard, PcKey::Pause, 10 * Ms);
        EXPECT_EQ(Bytes(Drain(keyboard, 50 * Ms)), (std::vector<std::uint8_t>{0xE0, 0x46, 0xE0, 0xC6}));
        EXPECT_TRUE(keyboard.breakPending);
        ReleaseKey(keyboard, PcKey::Pause, 60 * Ms);
        EXPECT_TRUE(Drain(keyboard, 70 * Ms).empty());
    }
    Keyboard keyboard;
    PressKey(keyboard, PcKey::C, 0);
    EXPECT_FALSE(keyboard.breakPending);
    PressKey(keyboard, PcKey::LeftCtrl, 10 * Ms);
    ReleaseKey(keyboard, PcKey::C, 20 * Ms);
    PressKey(keyboard, PcKey::C, 30 * Ms);
    EXPECT_TRUE(keyboard.breakPending);
}

TEST(Keyboard, OnlyTheLastKeyPressedRepeatsAfterTheDelayAndNeverResumes) {
    Keyboard keyboard;
    PressKey(keyboard, PcKey::Space, 0);
    std::vector<Arrival> arrivals = Drain(keyboard, 1000 * Ms);
    // One make, then repeats from 500 ms at about 10.9 a second.
    ASSERT_EQ(arrivals.size(), 1u + 6u);
    EXPECT_EQ(arrivals[1].time, TypematicDelay);
    EXPECT_EQ(arrivals[6].time, TypematicDelay + 5 * TypematicPeriod);
    for (const Arrival& a : arrivals) EXPECT_EQ(a.byte, 0x39);

    PressKey(keyboard, PcKey::A, 1000 * Ms);
    arrivals = Drain(keyboard, 2000 * Ms);
    for (const Arrival& a : arrivals) EXPECT_EQ(a.byte, 0x1E) << a.time;
    EXPECT_EQ(arrivals[1].time, 1000 * Ms + TypematicDelay);

    // Releasing the repeating key stops all repeats; Space is still down.
    ReleaseKey(keyboard, PcKey::A, 2000 * Ms);
    EXPECT_EQ(Bytes(Drain(keyboard, 4000 * Ms)), (std::vector<std::uint8_t>{0x9E}));

    // The host's own auto-repeat (a press of a key already down) is ignored.
    PressKey(keyboard, PcKey::Space, 4000 * Ms);
    EXPECT_TRUE(Drain(keyboard, 4400 * Ms).empty());
}

TEST(Keyboard, PauseNeverRepeatsAndStopsTheRepeatOfTheKeyBefore) {
    Keyboard keyboard;
    PressKey(keyboard, PcKey::Space, 0);
    EXPECT_EQ(Bytes(Drain(keyboard, 100 * Ms)), (std::vector<std::uint8_t>{0x39}));
    PressKey(keyboard, PcKey::Pause, 100 * Ms);
    const std::vector<std::uint8_t> bytes = Bytes(Drain(keyboard, 3000 * Ms));
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5}));
}

}  // namespace
