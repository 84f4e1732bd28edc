/*
 * Checks how the text of a key script becomes timed key events, first parsed from strings and then
 * read from a file or standard input. A good script gives events and an empty error, a bad one an
 * error and no events, and the tests look at both sides. Messages are compared in full, so a
 * change of wording has to be made in these tables too. The tests of "-" swap the whole process's
 * standard input for a moment, through a guard object whose block decides when it is put back.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "platform/headless/key_script.h"

namespace {

TEST(KeyScript, ReadsEventsCommentsAndTaps) {
    // Each line brings a form of its own: a comment, a blank line, a comment after an event, a
    // carriage return before the line feed, and a tab as separator with no line end. The four
    // events written make five, as a tap is a press and a release.
    const KeyScript script = ParseKeyScript(
        "# hold Space, then quit\n"
        "0.50 down Space\n"
        "\n"
        "1.2 up Space   # let go\n"
        "2 tap Esc\r\n"
        "2\tdown LeftCtrl");
    ASSERT_TRUE(script.error.empty()) << script.error;
    // Stops the test on a wrong count, since the checks below index up to 4.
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
    // Events stay in the script's order, not in time order: LeftCtrl, written for 2 s, stands
    // after Esc's release, which is TapLength later. An equal time on the next line does not count
    // as going back.
    EXPECT_EQ(script.events[4].key, PcKey::LeftCtrl);
}

TEST(KeyScript, EveryNamedKeyOfTheKeyboardIsAccepted) {
    for (const char* name : {"Esc", "Enter", "Space", "KeypadEnter", "ScrollLock", "Pause", "LeftCtrl",
                             "RightCtrl", "LeftShift", "RightShift", "LeftAlt", "A", "Z", "0", "9"}) {
        EXPECT_TRUE(ParseKeyScript(std::string("0 tap ") + name).error.empty()) << name;
    }
}

// The text is a std::string and not a C string because one case holds a NUL in its middle.
struct BadScript {
    const char* name;
    std::string text;
    std::string error;
};

// Prints the name alone; the text of some cases is ten million characters long.
void PrintTo(const BadScript& c, std::ostream* os) { *os << c.name; }

class BadLines : public ::testing::TestWithParam<BadScript> {};

TEST_P(BadLines, AreErrorsNamingTheLine) {
    const KeyScript script = ParseKeyScript(GetParam().text);
    EXPECT_EQ(script.error, GetParam().error);
    // One bad line drops the whole script: in UnknownKey the first line is good, yet its events
    // are not kept.
    EXPECT_TRUE(script.events.empty());
}

// The Nul case gives its length, 12, because a string built from the bare literal would stop at
// the NUL and hold just "0 tap Sp". The huge cases show the cut: of ten million characters the
// message quotes 40, then adds dots after the closing quote.
INSTANTIATE_TEST_SUITE_P(
    KeyScript, BadLines,
    ::testing::Values(
        BadScript{"UnknownKey", "0 tap Space\n1 tap Zork\n", "line 2: unknown key 'Zork'"},
        BadScript{"TimeGoingBack", "1 tap Space\n0.5 tap Esc\n", "line 2: time '0.5' goes back before the line above"},
        BadScript{"UnknownAction", "0 press Space\n", "line 1: 'press' is not down, up or tap"},
        BadScript{"WordForTime", "soon tap Space\n", "line 1: 'soon' is not a time in seconds"},
        BadScript{"NegativeTime", "-1 tap Space\n", "line 1: '-1' is not a time in seconds"},
        BadScript{"NanTime", "nan tap Space\n", "line 1: 'nan' is not a time in seconds"},
        BadScript{"TooFewFields", "0 tap\n", "line 1: '0 tap' is not '<seconds> <down|up|tap> <key>'"},
        BadScript{"TooManyFields", "0 tap Space Esc # two keys\n",
                  "line 1: '0 tap Space Esc # two keys' is not '<seconds> <down|up|tap> <key>'"},
        // What the script holds is shown quoted: escapes cannot reach the
        // terminal, a NUL cannot cut the message, a huge token cannot flood it.
        BadScript{"EscapeSequence", "0 tap \x1b[2J\x1b]0;owned\x07\n",
                  "line 1: unknown key '\\x1B[2J\\x1B]0;owned\\x07'"},
        BadScript{"Nul", std::string("0 tap Sp\0ce\n", 12), "line 1: unknown key 'Sp\\x00ce' (did you mean Space?)"},
        BadScript{"QuoteAndBackslash", "0 tap it's\\\n", "line 1: unknown key 'it\\'s\\\\'"},
        BadScript{"HugeToken", "0 tap " + std::string(10'000'000, 'x') + "\n",
                  "line 1: unknown key '" + std::string(40, 'x') + "'..."},
        BadScript{"HugeTime", std::string(10'000'000, '9') + " tap Space\n",
                  "line 1: '" + std::string(40, '9') + "'... is not a time in seconds"}),
    [](const auto& param) { return std::string(param.param.name); });

struct Misspelling {
    const char* written;
    const char* meant;  // "" when nothing is close enough
};

void PrintTo(const Misspelling& c, std::ostream* os) { *os << c.written; }

class MisspeltKeys : public ::testing::TestWithParam<Misspelling> {};

TEST_P(MisspeltKeys, GetTheNearestKeyNameSuggested) {
    const Misspelling& c = GetParam();
    // An empty meant has the terminating zero as its first character, so the suggestion is left
    // out and the message must end at the quote. The written name goes in as it is, so this table
    // can hold only names that need no escaping.
    const std::string expected = "line 1: unknown key '" + std::string(c.written) + "'" +
                                 (*c.meant ? " (did you mean " + std::string(c.meant) + "?)" : "");
    EXPECT_EQ(ParseKeyScript("0 tap " + std::string(c.written)).error, expected);
}

// LeftControl and Escape are both three letters longer than the real key's name, yet only the
// first gets a suggestion. A fixed limit on the number of wrong letters could not satisfy both
// rows.
INSTANTIATE_TEST_SUITE_P(KeyScript, MisspeltKeys,
                         ::testing::Values(Misspelling{"space", "Space"}, Misspelling{"ESC", "Esc"},
                                           Misspelling{"scrolllock", "ScrollLock"}, Misspelling{"Spaec", "Space"},
                                           Misspelling{"Entr", "Enter"}, Misspelling{"LeftControl", "LeftCtrl"},
                                           Misspelling{"keypad_enter", "KeypadEnter"}, Misspelling{"f13", "F1"},
                                           Misspelling{"Escape", ""}, Misspelling{"%", ""}, Misspelling{"Qx", ""},
                                           Misspelling{"Zork", ""}),
                         [](const auto& param) {
                             std::string name = param.param.written;
                             for (char& c : name) {
                                 // GoogleTest allows only letters, digits and underscores in a
                                 // name, so "%" becomes "_". Two spellings that differ only in
                                 // other characters would clash. The cast is needed because
                                 // isalnum is undefined for negative values.
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return name;
                         });

// Standard input stands in for the script file for the length of a test.
class StandardInput {
public:
    // Takes over fd and closes it once it is copied onto standard input; a negative fd leaves
    // standard input closed. The copy in saved_ is made before the body runs, while the old
    // standard input is still there.
    explicit StandardInput(int fd) : saved_(::dup(STDIN_FILENO)) {
        if (fd < 0) {
            ::close(STDIN_FILENO);
        } else {
            ::dup2(fd, STDIN_FILENO);
            ::close(fd);
        }
    }
    ~StandardInput() {
        ::dup2(saved_, STDIN_FILENO);
        ::close(saved_);
    }

private:
    // Owned duplicate of the standard input from before, which the destructor puts back and then
    // closes.
    int saved_;
};

TEST(ReadKeyScript, ReadsAFileOrStandardInputAndNoPathIsNoScript) {
    const std::string path = ::testing::TempDir() + "portrait-" + std::to_string(::getpid()) + ".keys";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before it is read.
    std::ofstream(path) << "0.5 tap Esc\n";
    EXPECT_EQ(ReadKeyScript(path).events.size(), 2u);
    {
        StandardInput input(::open(path.c_str(), O_RDONLY));
        EXPECT_EQ(ReadKeyScript("-").events.size(), 2u);
    }
    // An empty path means that no script was asked for, which is no error, unlike a path that
    // cannot be opened.
    const KeyScript none = ReadKeyScript("");
    EXPECT_TRUE(none.events.empty());
    EXPECT_TRUE(none.error.empty());
    std::remove(path.c_str());
}

TEST(ReadKeyScript, WhatCannotBeReadIsAnErrorNotAnEmptyScript) {
    const std::string folder = ::testing::TempDir();
    // On Linux a folder can be opened for reading and only the read fails, so without a check of
    // its own it could pass for an empty script.
    EXPECT_EQ(ReadKeyScript(folder).error, "is a folder, not a file");
    EXPECT_EQ(ReadKeyScript(folder + "portrait-no-such-script.keys").error, "cannot open: No such file or directory");
    {
        // The block puts standard input back before the next case replaces it again.
        StandardInput closed(-1);
        EXPECT_EQ(ReadKeyScript("-").error, "standard input is closed");
    }
    {
        StandardInput aFolder(::open(folder.c_str(), O_RDONLY | O_DIRECTORY));
        EXPECT_EQ(ReadKeyScript("-").error, "is a folder, not a file");
    }
}

}  // namespace
