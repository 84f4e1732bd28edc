#include <gtest/gtest.h>

#include <sstream>

#include "platform/headless/key_script.h"

namespace {

KeyScript Parse(const std::string& text) {
    std::istringstream in(text);
    return ParseKeyScript(in);
}

TEST(KeyScript, ReadsEventsCommentsAndTaps) {
    const KeyScript script = Parse(
        "# hold Space, then quit\n"
        "0.50 down Space\n"
        "\n"
        "1.2 up Space   # let go\n"
        "2 tap Esc\n"
        "2 down LeftCtrl\n");
    ASSERT_TRUE(script.error.empty()) << script.error;
    ASSERT_EQ(script.events.size(), 5u);
    EXPECT_EQ(script.events[0].time, 500'000'000);
    EXPECT_EQ(script.events[0].key, PcKey::Space);
    EXPECT_TRUE(script.events[0].down);
    EXPECT_EQ(script.events[1].time, 1'200'000'000);
    EXPECT_FALSE(script.events[1].down);
    EXPECT_EQ(script.events[2].key, PcKey::Esc);
    EXPECT_TRUE(script.events[2].down);
    EXPECT_EQ(script.events[3].time, 2'000'000'000 + TapLength);
    EXPECT_FALSE(script.events[3].down);
    EXPECT_EQ(script.events[4].key, PcKey::LeftCtrl);
}

TEST(KeyScript, EveryNamedKeyOfTheKeyboardIsAccepted) {
    for (const char* name : {"Esc", "Enter", "Space", "KeypadEnter", "ScrollLock", "Pause", "LeftCtrl",
                             "RightCtrl", "LeftShift", "RightShift", "LeftAlt", "A", "Z", "0", "9"}) {
        EXPECT_TRUE(Parse(std::string("0 tap ") + name).error.empty()) << name;
    }
}

TEST(KeyScript, BadLinesAreErrorsNamingTheLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"0 tap Space\n1 tap Spaec\n", "line 2: unknown key 'Spaec'"},
        {"1 tap Space\n0.5 tap Esc\n", "line 2: time 0.5 goes back before the line above"},
        {"0 press Space\n", "line 1: 'press' is not down, up or tap"},
        {"soon tap Space\n", "line 1: 'soon' is not a time in seconds"},
        {"-1 tap Space\n", "line 1: '-1' is not a time in seconds"},
        {"nan tap Space\n", "line 1: 'nan' is not a time in seconds"},
        {"0 tap\n", "line 1: expected '<seconds> <down|up|tap> <key>'"},
        {"0 tap Space Esc\n", "line 1: expected '<seconds> <down|up|tap> <key>'"},
    };
    for (const auto& [text, error] : cases) {
        const KeyScript script = Parse(text);
        EXPECT_EQ(script.error, error) << text;
        EXPECT_TRUE(script.events.empty()) << text;
    }
}

}  // namespace
