// The terminal front end against a terminal played by the test on a
// pseudo-terminal: the progressive keyboard protocol's exact releases, the
// made-up release of a legacy terminal, and the order in which the terminal
// is given back and the banner written.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "pty_terminal.h"
#include "run_portrait.h"

namespace {

using namespace std::chrono_literals;

// The terminal turns its LF into CR LF: the text alone is checked.
const std::string Banner = "Portrait 1.0 - a sepia portrait in unchained VGA, 2026";
const std::string KeyboardQuery = "\x1b[?u\x1b[c";
const std::string KeyboardFlagsQuery = "\x1b[?u";
const std::string PushFlags = "\x1b[>11u";
const std::string PopFlags = "\x1b[<u";
const std::string LeaveAlternateScreen = "\x1b[?1049l";
// The first picture is drawn on a cleared screen.
const std::string FirstPicture = "\x1b[0m\x1b[2J\x1b[";

struct TracedKey {
    double seconds;
    std::string key;
    std::string action;
};

std::vector<TracedKey> TracedKeys(const std::string& trace) {
    std::vector<TracedKey> keys;
    std::istringstream lines(trace);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        TracedKey key;
        std::string kind;
        // The PC keyboard's own typematic repeats are not what is checked.
        if (words >> key.seconds >> kind >> key.key >> key.action && kind == "key" && key.action != "repeat") {
            keys.push_back(key);
        }
    }
    return keys;
}

class TerminalOnPty : public ::testing::Test {
protected:
    const std::string folder = TestFolder("pty");
    const std::string trace = folder + "/trace";
    PtyTerminal terminal{{PORTRAIT_BINARY, "--terminal", "--trace", trace}, {"COLORTERM=truecolor"}, 160, 50};

    void TearDown() override { std::filesystem::remove_all(folder); }

    // Answers the start-up query with `answer`, and the query after the push
    // of flags (if any) with `flagsTaken`; then waits for the first picture.
    void Answer(const std::string& answer, const std::string& flagsTaken = "") {
        ASSERT_TRUE(terminal.Started());
        ASSERT_TRUE(terminal.ReadUntilContains(KeyboardQuery, 5s)) << terminal.Output();
        terminal.Type(answer);
        if (!flagsTaken.empty()) {
            ASSERT_TRUE(terminal.ReadUntilContains(PushFlags + KeyboardFlagsQuery, 5s));
            terminal.Type(flagsTaken);
        }
        ASSERT_TRUE(terminal.ReadUntilContains(FirstPicture, 5s));
    }

    // Space down, Space up at least `held` seconds later, then Esc down at
    // least `beforeEsc` seconds after that, as the trace has them.
    void ExpectSpaceThenEsc(double held, double beforeEsc) const {
        const std::string text = ReadFile(trace);
        const std::vector<TracedKey> keys = TracedKeys(text);
        ASSERT_GE(keys.size(), 3u) << text;
        EXPECT_EQ(keys[0].key + " " + keys[0].action, "Space down") << text;
        EXPECT_EQ(keys[1].key + " " + keys[1].action, "Space up") << text;
        EXPECT_EQ(keys[2].key + " " + keys[2].action, "Esc down") << text;
        EXPECT_GE(keys[1].seconds - keys[0].seconds, held) << text;
        EXPECT_GE(keys[2].seconds - keys[1].seconds, beforeEsc) << text;
    }
};

TEST_F(TerminalOnPty, TheProgressiveProtocolGivesExactReleases) {
    Answer("\x1b[?0u\x1b[?62;22c", "\x1b[?11u");
    // Space held with no repeats at all, longer than a made-up release would
    // wait: it stays down until its release event.
    terminal.Type("\x1b[32u");
    terminal.Idle(1200ms);
    terminal.Type("\x1b[32;1:3u");
    // Keys held as long as a hand holds them: the program sees each byte.
    terminal.Idle(200ms);
    terminal.Type("\x1b[27u");
    terminal.Idle(200ms);
    terminal.Type("\x1b[27;1:3u");
    EXPECT_EQ(terminal.Wait(5s), 0) << terminal.Output();
    ExpectSpaceThenEsc(1.1, 0.1);

    // The protocol is popped on the alternate screen, which is left before
    // the banner appears on the normal one.
    const std::string& out = terminal.Output();
    const std::size_t pop = out.find(PopFlags), leave = out.find(LeaveAlternateScreen), banner = out.find(Banner);
    ASSERT_NE(pop, std::string::npos);
    ASSERT_NE(leave, std::string::npos);
    ASSERT_NE(banner, std::string::npos);
    EXPECT_LT(pop, leave);
    EXPECT_LT(leave, banner);
    EXPECT_EQ(out.find("\x1b", banner), std::string::npos) << "nothing drawn after the banner";
}

// Made-up releases: Space let go of on its own, not before a terminal's
// first repeat could have come, and well before the next key.
struct MadeUpCase {
    const char* name;
    std::string answer, flagsTaken;
    std::string space, esc;
};

void PrintTo(const MadeUpCase& c, std::ostream* out) { *out << c.name; }

class MadeUpReleases : public TerminalOnPty, public ::testing::WithParamInterface<MadeUpCase> {};

TEST_P(MadeUpReleases, LetGoOfAKeyWhenNoRepeatFollows) {
    const MadeUpCase& c = GetParam();
    Answer(c.answer, c.flagsTaken);
    terminal.Type(c.space);
    terminal.Idle(2000ms);
    terminal.Type(c.esc);
    EXPECT_EQ(terminal.Wait(5s), 0) << terminal.Output();
    EXPECT_EQ(terminal.Output().find(PopFlags) != std::string::npos, !c.flagsTaken.empty());
    ExpectSpaceThenEsc(0.75, 0.5);
}

INSTANTIATE_TEST_SUITE_P(
    TerminalOnPty, MadeUpReleases,
    ::testing::Values(
        // A lone ESC is the Esc key, told from a sequence by the silence after it.
        MadeUpCase{"Legacy", "\x1b[?62;22c", "", " ", "\x1b"},
        // The protocol without the flag for event types: presses only.
        MadeUpCase{"ProtocolWithoutEventTypes", "\x1b[?0u\x1b[?62;22c", "\x1b[?1u", "\x1b[32u", "\x1b[27u"}),
    [](const auto& param) { return std::string(param.param.name); });

// With no display and no controlling terminal, the automatic choice has
// nowhere to draw: one line says so.
TEST(TerminalFrontEnd, IsNotChosenWithoutATerminal) {
    const std::string folder = TestFolder("no-terminal");
    const std::string command = std::string("env -u DISPLAY -u WAYLAND_DISPLAY setsid -w ") + PORTRAIT_BINARY +
                                " < /dev/null > " + folder + "/out 2> " + folder + "/err";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(ReadFile(folder + "/out"), "");
    // One line naming what was tried (the window's reason is SDL's) and the way out.
    const std::string err = ReadFile(folder + "/err");
    EXPECT_EQ(err.rfind("portrait: no display for a window (", 0), 0u) << err;
    EXPECT_NE(err.find(") and no terminal to draw in; run 'portrait --headless' (see portrait --help)\n"),
              std::string::npos)
        << err;
    EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
    std::filesystem::remove_all(folder);
}

}  // namespace
