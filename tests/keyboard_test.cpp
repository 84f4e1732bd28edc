/*
 * Drives the keyboard model on simulated time and checks the bytes that reach its port. Keys go in
 * through PressKey and ReleaseKey, and Drain then steps the keyboard from change to change and
 * collects what arrives; each test keeps its times from going back. The earlier tests compare
 * exact bytes and arrival times. The flood tests send events faster than the link can carry them,
 * gather the arrivals in a Typist and let ViewOf work out from the bytes alone which keys still
 * look pressed.
 */
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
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

// A change due exactly at until is still included. The keyboard is left at its last change, not
// moved on to until.
std::vector<Arrival> Drain(Keyboard& keyboard, Nanoseconds until) {
    std::vector<Arrival> arrivals;
    for (;;) {
        const Nanoseconds next = NextKeyboardChange(keyboard);
        if (next > until) {
            return arrivals;
        }
        // The counter tells a new byte from an unchanged port: a repeating Space puts 0x39 there
        // again and again, so comparing port values would miss the repeats.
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
        // Draining for 100 ms stays well short of the typematic delay, so no repeated make mixes
        // with the sequence.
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
    // On an idle link the first byte arrives at the moment of the press, and the second follows
    // one byte interval later.
    EXPECT_EQ(arrivals[1], (Arrival{10 * Ms + KeyboardByteInterval, 0x1C}));
    // 400 ms is before the first repeat, due 500 ms after the press at 10 ms, so the port still
    // holds the last byte of the make.
    AdvanceKeyboard(keyboard, 400 * Ms);
    EXPECT_EQ(keyboard.port, 0x1C);
}

TEST(Keyboard, CtrlPauseIsBreakAndCtrlCIsABreakToo) {
    for (PcKey ctrl : {PcKey::LeftCtrl, PcKey::RightCtrl}) {
        Keyboard keyboard;
        PressKey(keyboard, ctrl, 0);
        Drain(keyboard, 5 * Ms);
        PressKey(keyboard, PcKey::Pause, 10 * Ms);
        // The make and the break both go out on the press, which is why the release below sends
        // nothing.
        EXPECT_EQ(Bytes(Drain(keyboard, 50 * Ms)), (std::vector<std::uint8_t>{0xE0, 0x46, 0xE0, 0xC6}));
        EXPECT_TRUE(keyboard.breakPending);
        ReleaseKey(keyboard, PcKey::Pause, 60 * Ms);
        EXPECT_TRUE(Drain(keyboard, 70 * Ms).empty());
    }
    Keyboard keyboard;
    PressKey(keyboard, PcKey::C, 0);
    EXPECT_FALSE(keyboard.breakPending);
    PressKey(keyboard, PcKey::LeftCtrl, 10 * Ms);
    // C has to come up before it can count as pressed again, since a press of a key already down
    // is ignored. The break needs Ctrl to be down at the moment C is pressed.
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
    // At about 92 ms apart, the six repeats fall near 500, 592, 683, 775, 867 and 958 ms; a
    // seventh would come near 1050, after the drain ends. Index 0 is the make, so index 6 is five
    // periods after the first repeat.
    EXPECT_EQ(arrivals[6].time, TypematicDelay + 5 * TypematicPeriod);
    for (const Arrival& a : arrivals) EXPECT_EQ(a.byte, 0x39);

    PressKey(keyboard, PcKey::A, 1000 * Ms);
    arrivals = Drain(keyboard, 2000 * Ms);
    // Space is still held, yet 0x39 no longer appears: the newer key has taken over the repeat,
    // with a full delay of its own.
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
    // The drain runs far past 500 ms, when Space would have begun to repeat, so the six bytes of
    // Pause standing alone show that neither key does.
    const std::vector<std::uint8_t> bytes = Bytes(Drain(keyboard, 3000 * Ms));
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5}));
}

// Keys a flood may use: every key but Pause, whose sequence has no break.
std::vector<PcKey> FloodKeys() {
    std::vector<PcKey> keys;
    for (int i = 0; i < PcKeyCount; ++i) {
        if (static_cast<PcKey>(i) != PcKey::Pause) keys.push_back(static_cast<PcKey>(i));
    }
    return keys;
}

// Key events to a keyboard, with every byte the port shows on the way.
struct Typist {
    Keyboard keyboard;
    std::vector<Arrival> arrivals;

    void Press(PcKey key, Nanoseconds at) {
        // Bytes due by this time are collected before the key event changes the keyboard, so
        // arrivals stays in time order and misses none.
        Watch(at);
        PressKey(keyboard, key, at);
    }
    void Release(PcKey key, Nanoseconds at) {
        Watch(at);
        ReleaseKey(keyboard, key, at);
    }
    void Watch(Nanoseconds until) {
        const std::vector<Arrival> more = Drain(keyboard, until);
        arrivals.insert(arrivals.end(), more.begin(), more.end());
    }
    // Taps of many keys, presses and releases one microsecond apart from
    // `start`, far faster than the link can send them. Returns the last time.
    Nanoseconds Flood(Nanoseconds start, int taps) {
        const std::vector<PcKey> keys = FloodKeys();
        Nanoseconds at = start;
        for (int i = 0; i < taps; ++i) {
            // Steps of seven keep neighbouring taps on different parts of the list: taps 0, 1 and
            // 2 take indexes 0, 7 and 14, wrapping at the list's size.
            const PcKey key = keys[static_cast<std::size_t>(i * 7) % keys.size()];
            // The time moves on before each call, so the first press is at start + 1000 ns. A
            // flood of 5000 taps makes 10,000 events and returns start + 10 ms.
            Press(key, at += 1000);
            Release(key, at += 1000);
        }
        return at;
    }
};

TEST(KeyboardBuffer, AKeyPressedAfterAFloodArrivesWithinSixteenBytes) {
    Typist typist;
    const Nanoseconds end = typist.Flood(0, 5000);
    typist.Press(PcKey::Esc, end + 1000);
    const std::vector<Arrival> after = Drain(typist.keyboard, end + 100 * Ms);
    ASSERT_FALSE(after.empty());
    EXPECT_EQ(after.back().byte, 0x01);
    // The limit depends on the buffer's size and not on the number of taps, so older bytes cannot
    // hold Esc back for longer. The 100 ms drain ends before Esc could repeat, so the last arrival
    // is its first make.
    EXPECT_LE(after.back().time - end, (KeyboardBufferBytes + 2) * KeyboardByteInterval);
}

// What the program knows from the bytes alone: the keys whose make it has
// seen and no break since, named by their code and E0h prefix.
struct PortView {
    std::set<std::pair<bool, std::uint8_t>> down;
    int overruns = 0;
    std::string fault;
};

PortView ViewOf(const std::vector<Arrival>& arrivals) {
    PortView view;
    bool extended = false;
    for (const Arrival& a : arrivals) {
        // An E0h must be followed by its code. An overrun or a second E0h in that place means the
        // dropping of bytes split a sequence.
        if (extended && (a.byte == 0xE0 || a.byte == KeyboardOverrun)) {
            view.fault = "a sequence cut after its E0h";
        }
        // Tested before the high bit, so an overrun is counted and not decoded as a scan code.
        if (a.byte == KeyboardOverrun) {
            ++view.overruns;
        } else if (a.byte == 0xE0) {
            // The prefix belongs to the next byte only: continue skips the reset below, which
            // every other byte reaches.
            extended = true;
            continue;
        } else if ((a.byte & 0x80) != 0) {
            // A break is its make with the high bit set: E0 1D adds {true, 0x1D}, and E0 9D
            // removes it, as 0x9D & 0x7F is 0x1D. A repeated make changes nothing in a set.
            view.down.erase({extended, static_cast<std::uint8_t>(a.byte & 0x7F)});
        } else {
            view.down.insert({extended, a.byte});
        }
        extended = false;
    }
    return view;
}

struct FloodCase {
    const char* name;
    void (*play)(Typist&);  // ends with every key up
};

void PrintTo(const FloodCase& c, std::ostream* out) { *out << c.name; }

class KeyboardFlood : public ::testing::TestWithParam<FloodCase> {};

// Bytes are dropped, but never a break whose make the port has shown.
TEST_P(KeyboardFlood, LeavesNoKeyDownInThePortsViewAndShowsTheOverrun) {
    Typist typist;
    GetParam().play(typist);
    ASSERT_TRUE(typist.keyboard.down.none()) << "the case must end with every key up";
    // Runs the keyboard until it has no change left before Never. This is why the check above must
    // stop the test first: a key still down could go on repeating almost without end.
    typist.Watch(Never - 1);
    const PortView view = ViewOf(typist.arrivals);
    EXPECT_EQ(view.fault, "");
    EXPECT_GE(view.overruns, 1);
    // The message reads the first element, which is there whenever it is used, since it is built
    // only when the check fails.
    ASSERT_TRUE(view.down.empty()) << view.down.size() << " keys, the first "
                                   << static_cast<int>(view.down.begin()->second);
}

INSTANTIATE_TEST_SUITE_P(
    Floods, KeyboardFlood,
    ::testing::Values(
        FloodCase{"TapsAtOnce", [](Typist& typist) { typist.Flood(0, 3000); }},
        // Space's make reaches the port, then its release is lost in a flood.
        FloodCase{"KeyHeldThroughTheFlood",
                  [](Typist& typist) {
                      typist.Press(PcKey::Space, 0);
                      // 500 taps take 1 ms, so this flood runs from 5 to 6 ms and Space's release
                      // falls between two floods with no pause for the link to catch up.
                      const Nanoseconds middle = typist.Flood(5 * Ms, 500);
                      typist.Release(PcKey::Space, middle + 1000);
                      typist.Flood(middle + 2000, 500);
                  }},
        // Each make reaches the port as the keys go down 2 ms apart; then
        // they all come up at once.
        FloodCase{"AllDownThenAllUpAtOnce",
                  [](Typist& typist) {
                      Nanoseconds at = 0;
                      for (PcKey key : FloodKeys()) typist.Press(key, at += 2 * Ms);
                      for (PcKey key : FloodKeys()) typist.Release(key, at += 1000);
                  }},
        FloodCase{"RandomPressesAndReleases",
                  [](Typist& typist) {
                      // With a fixed seed mt19937 gives the same numbers on each run, so a failure
                      // can be repeated.
                      std::mt19937 random(20261224);
                      const std::vector<PcKey> keys = FloodKeys();
                      Nanoseconds at = 0;
                      for (int i = 0; i < 20000; ++i) {
                          // Keeping to twelve keys makes presses of keys already down, and
                          // releases of keys already up, frequent.
                          const PcKey key = keys[random() % 12];
                          // Gaps run from 0 to just under 0.4 ms, so the 20,000 events cover about
                          // 4 seconds.
                          at += static_cast<Nanoseconds>(random() % 400'000);
                          if (random() % 2 == 0) {
                              typist.Press(key, at);
                          } else {
                              typist.Release(key, at);
                          }
                      }
                      // The random part may stop with keys held, and the test requires every key
                      // to be up at the end.
                      for (PcKey key : keys) typist.Release(key, at += 1000);
                  }}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
