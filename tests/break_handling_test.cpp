// The host's interrupt as Ctrl+Break, and DOS ending a call on a break.
#include <gtest/gtest.h>

#include "machine_parts_drain.h"
#include "platform/pc/break_handling.h"

namespace {

// A request stays pending until one SendRequested call takes it, so the second send at 2000 finds
// nothing to do. The expected bytes are scan codes: 1D presses left Ctrl, E0 46 presses Break and
// E0 C6 (46 with bit 7 set) releases it. No 9D follows, so Ctrl is still down at the end.
TEST(BreakHandling, ARequestReachesTheKeyboardOnceAsCtrlBreakWithCtrlHeld) {
    BreakHandling breaks;
    Keyboard keyboard;
    SentBytes sent(keyboard);
    EXPECT_FALSE(breaks.SendRequested(keyboard, 0));
    breaks.Request();
    EXPECT_TRUE(breaks.Requested());
    EXPECT_TRUE(breaks.SendRequested(keyboard, 1000));
    EXPECT_FALSE(breaks.Requested());
    EXPECT_FALSE(breaks.SendRequested(keyboard, 2000));
    sent.AdvanceTo(1'000'000'000);
    EXPECT_EQ(sent.bytes, (std::vector<std::uint8_t>{0x1D, 0xE0, 0x46, 0xE0, 0xC6}));
    EXPECT_TRUE(keyboard.down[static_cast<std::size_t>(PcKey::LeftCtrl)]);
}

TEST(BreakHandling, ABreakTheKeyboardSawEndsOneDosCall) {
    struct Case {
        const char* what;
        void (*type)(Keyboard&);
        bool ends;
    };
    // Both Ctrl keys and both break keys occur once in the ending cases; the last two show that
    // neither key ends a call without Ctrl.
    const Case cases[] = {
        {"Ctrl+Break", [](Keyboard& k) { PressKey(k, PcKey::LeftCtrl, 0), PressKey(k, PcKey::Pause, 1); }, true},
        {"Ctrl+C", [](Keyboard& k) { PressKey(k, PcKey::RightCtrl, 0), PressKey(k, PcKey::C, 1); }, true},
        {"Pause alone", [](Keyboard& k) { PressKey(k, PcKey::Pause, 1); }, false},
        {"C alone", [](Keyboard& k) { PressKey(k, PcKey::C, 1); }, false},
    };
    for (const Case& c : cases) {
        Keyboard keyboard;
        c.type(keyboard);
        EXPECT_EQ(BreakHandling::EndsTheCall(keyboard), c.ends) << c.what;
        // Asking takes the break away, so the order of these two checks matters.
        EXPECT_FALSE(BreakHandling::EndsTheCall(keyboard)) << c.what << ": only once";
    }
}

}  // namespace
