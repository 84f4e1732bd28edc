// The terminal front end against a terminal played by the test on a
// pseudo-terminal: the progressive keyboard protocol's exact releases, the
// made-up release of a legacy terminal, the order in which the terminal is
// given back and the banner written, Esc after a flood of input, and the
// terminal's state after every signal that ends or stops the program.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <sstream>

#include "ansi_screen.h"
#include "opening_picture.h"
#include "platform/terminal/cell_layout.h"
#include "pty_terminal.h"
#include "run_portrait.h"
#include "sanitized_build.h"

namespace {

using namespace std::chrono_literals;

// The terminal turns its LF into CR LF: the text alone is checked.
const std::string Banner = "Portrait 1.0 - a sepia portrait in unchained VGA, 2026";
const std::string KeyboardQuery = "\x1b[?u\x1b[c";
const std::string KeyboardFlagsQuery = "\x1b[?u";
const std::string PushFlags = "\x1b[>11u";
const std::string PopFlags = "\x1b[<u";
const std::string EnterAlternateScreen = "\x1b[?1049h";
const std::string LeaveAlternateScreen = "\x1b[?1049l";
const std::string HideCursor = "\x1b[?25l";
const std::string ShowCursor = "\x1b[?25h";
const std::string BracketedPasteOn = "\x1b[?2004h";
const std::string BracketedPasteOff = "\x1b[?2004l";
const std::string PasteStart = "\x1b[200~";
const std::string PasteEnd = "\x1b[201~";
// What a terminal with the protocol answers, and Esc as it then sends it.
const std::string ProtocolAnswer = "\x1b[?0u\x1b[?62;22c";
const std::string ProtocolFlagsTaken = "\x1b[?11u";
const std::string ProtocolEsc = "\x1b[27u";
// A terminal without it.
const std::string LegacyAnswer = "\x1b[?62;22c";
constexpr TerminalSize Size{160, 50};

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
    PtyTerminal terminal{
        {PORTRAIT_BINARY, "--terminal", "--trace", trace}, {"COLORTERM=truecolor"}, Size.columns, Size.rows};

    void TearDown() override { std::filesystem::remove_all(folder); }

    // Answers the start-up query with `answer`, and the query after the push
    // of flags (if any) with `flagsTaken`; then waits for the first picture.
    void Answer(const std::string& answer, const std::string& flagsTaken = "") {
        ASSERT_TRUE(terminal.Started());
        ASSERT_TRUE(terminal.ReadUntilContains(KeyboardQuery, 20s)) << terminal.Output();
        terminal.Type(answer);
        if (!flagsTaken.empty()) {
            ASSERT_TRUE(terminal.ReadUntilContains(PushFlags + KeyboardFlagsQuery, 20s));
            terminal.Type(flagsTaken);
        }
        ASSERT_TRUE(WaitForTheOpeningPicture(terminal, trace, 20s)) << "the opening picture";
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
        if (!SanitizedBuild) {
            // A sanitized build may hear a key well after it was typed.
            EXPECT_GE(keys[1].seconds - keys[0].seconds, held) << text;
            EXPECT_GE(keys[2].seconds - keys[1].seconds, beforeEsc) << text;
        }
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
    // A sanitized build among a loaded machine can take longer than that to
    // run the animation back, and a key let go of before the program looks
    // is missed, as on a slow PC.
    terminal.Idle(SanitizedBuild ? 2000ms : 200ms);
    terminal.Type("\x1b[27;1:3u");
    EXPECT_EQ(terminal.Wait(30s), 0) << terminal.Output();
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
    EXPECT_EQ(terminal.Wait(30s), 0) << terminal.Output();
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

ProcessChange Exit(int status) { return {ProcessChange::Kind::Exited, status}; }
ProcessChange KilledBy(int signal) { return {ProcessChange::Kind::Killed, signal}; }

// Esc after a flood of input: a long paste is no keys at all, and plain
// typing at any rate must not bury the Esc behind it.
struct FloodCase {
    const char* name;
    std::string typed;
};

void PrintTo(const FloodCase& c, std::ostream* out) { *out << c.name; }

std::string Letters(std::size_t count) {
    std::string letters(count, ' ');
    for (std::size_t i = 0; i < count; ++i) {
        letters[i] = static_cast<char>('a' + i % 26);
    }
    return letters;
}

class AfterAFlood : public TerminalOnPty, public ::testing::WithParamInterface<FloodCase> {};

TEST_P(AfterAFlood, EscEndsTheProgramWithinHalfASecond) {
    Answer(LegacyAnswer);
    ASSERT_NE(terminal.Output().find(BracketedPasteOn), std::string::npos);
    ASSERT_TRUE(terminal.Type(GetParam().typed)) << "the program stopped reading";
    ASSERT_TRUE(terminal.Type("\x1b"));
    const auto escTyped = std::chrono::steady_clock::now();
    const ProcessChange end = terminal.NextChange(30s);
    const auto afterEsc = std::chrono::steady_clock::now() - escTyped;
    ASSERT_TRUE(end.Ended()) << "no end within 30 s of the Esc";
    EXPECT_EQ(end, Exit(0));
    EXPECT_NE(terminal.Output().find(Banner), std::string::npos);
    // The product's bound on Esc to the end, lone-Esc wait included.
    const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(afterEsc).count();
    RecordProperty("esc_to_exit_ms", static_cast<int>(milliseconds));
    if (!SanitizedBuild) {
        EXPECT_LT(afterEsc, 500ms) << milliseconds << " ms";
    }
}

INSTANTIATE_TEST_SUITE_P(
    TerminalOnPty, AfterAFlood,
    ::testing::Values(FloodCase{"HundredKilobytesPasted", PasteStart + Letters(100 * 1024) + PasteEnd},
                      FloodCase{"HundredKilobytesTyped", Letters(100 * 1024)}),
    [](const auto& param) { return std::string(param.param.name); });

// Types Esc, each time after a second's silence, until the program ends:
// it must end with status 0, and Esc must be the only key it was given.
void EscIsTheOnlyKey(PtyTerminal& terminal, const std::string& trace) {
    ProcessChange end;
    for (int attempt = 0; attempt < 10 && !end.Ended(); ++attempt) {
        ASSERT_TRUE(terminal.Type("\x1b"));
        end = terminal.NextChange(1s);
    }
    ASSERT_TRUE(end.Ended()) << "ten Esc keys a second apart did not end it";
    EXPECT_EQ(end, Exit(0));
    const std::string text = ReadFile(trace);
    const std::vector<TracedKey> keys = TracedKeys(text);
    ASSERT_FALSE(keys.empty()) << text;
    for (const TracedKey& key : keys) {
        ASSERT_EQ(key.key, "Esc") << text.substr(0, 2000);
    }
}

// A paste whose end marker never comes is over after a silence, and what
// was pasted is still no keys.
TEST_F(TerminalOnPty, APasteWithoutItsEndIsOverAfterASilence) {
    Answer(LegacyAnswer);
    ASSERT_TRUE(terminal.Type(PasteStart + "hello"));
    EscIsTheOnlyKey(terminal, trace);
}

// An answer to the start-up queries of a megabyte, that the terminal sends
// after the program has stopped waiting for answers or while it waits: it
// is recognised as an answer however late, and none of it is keys.
struct LateAnswerCase {
    const char* name;
    std::string sentAfter;  // what the program has written when it comes
};

void PrintTo(const LateAnswerCase& c, std::ostream* out) { *out << c.name; }

class ALongAnswer : public TerminalOnPty, public ::testing::WithParamInterface<LateAnswerCase> {};

TEST_P(ALongAnswer, IsNoKeys) {
    ASSERT_TRUE(terminal.Started());
    ASSERT_TRUE(terminal.ReadUntilContains(GetParam().sentAfter, 20s)) << terminal.Output();
    const std::string colours = "\x1bP1+r636F6C6F7273=" + std::string(1 << 20, '3') + "\x1b\\";
    ASSERT_TRUE(terminal.Type(colours)) << "the program stopped reading";
    Answer(LegacyAnswer);
    EscIsTheOnlyKey(terminal, trace);
}

INSTANTIATE_TEST_SUITE_P(
    TerminalOnPty, ALongAnswer,
    ::testing::Values(LateAnswerCase{"AfterTheWait", KeyboardQuery},
                      LateAnswerCase{"DuringTheWait", "\x1b_Gi=31,s=1"}),
    [](const auto& param) { return std::string(param.param.name); });

// The terminal's state as the program's output and the line discipline
// leave it: for each mode, the last of its on and off sequences wins.
struct TerminalState {
    std::string lineDiscipline;
    bool alternateScreen = false;
    bool cursorHidden = false;
    bool bracketedPaste = false;
    bool keyboardFlagsPushed = false;
    friend bool operator==(const TerminalState&, const TerminalState&) = default;
};

std::ostream& operator<<(std::ostream& out, const TerminalState& state) {
    return out << "{" << state.lineDiscipline << (state.alternateScreen ? ", alternate screen" : ", main screen")
               << (state.cursorHidden ? ", cursor hidden" : ", cursor shown")
               << (state.bracketedPaste ? ", bracketed paste on" : ", bracketed paste off")
               << (state.keyboardFlagsPushed ? ", keyboard flags pushed" : ", no keyboard flags pushed") << "}";
}

bool LeftOn(const std::string& output, const std::string& on, const std::string& off) {
    const std::size_t lastOn = output.rfind(on), lastOff = output.rfind(off);
    return lastOn != std::string::npos && (lastOff == std::string::npos || lastOff < lastOn);
}

std::size_t Count(const std::string& output, const std::string& text) {
    std::size_t count = 0;
    for (std::size_t at = output.find(text); at != std::string::npos; at = output.find(text, at + text.size())) {
        ++count;
    }
    return count;
}

TerminalState StateOf(const PtyTerminal& terminal) {
    const std::string& out = terminal.Output();
    return {LineDiscipline(terminal.Settings()), LeftOn(out, EnterAlternateScreen, LeaveAlternateScreen),
            LeftOn(out, HideCursor, ShowCursor), LeftOn(out, BracketedPasteOn, BracketedPasteOff),
            Count(out, PushFlags) > Count(out, PopFlags)};
}

// The end of the output, where the banner would be.
std::string Tail(const std::string& output) {
    return output.substr(output.size() - std::min<std::size_t>(output.size(), 200));
}

TerminalState GivenBack(const PtyTerminal& terminal) { return {LineDiscipline(terminal.SettingsBefore())}; }

// When the program is ended, and how.
enum class When {
    Running,          // the first picture drawn, keyboard flags pushed
    RawModeTaken,     // as soon as the first byte of output appears
    Exiting,          // Esc typed, then the signal while it takes effect
};

struct EndingCase {
    const char* name;
    When when;
    int signal;    // sent once; 0: Esc is typed
    int repeated;  // 0, or a signal sent after it again and again until the end
    ProcessChange expected;
    bool banner;
};

void PrintTo(const EndingCase& c, std::ostream* out) { *out << c.name; }

// AddressSanitizer reports a fault it handles and exits with status 1 instead,
// or aborts when told to.
ProcessChange AsFaultEnds(int signal) {
#if defined(__SANITIZE_ADDRESS__)
    if (signal == SIGSEGV) {
        const char* options = std::getenv("ASAN_OPTIONS");
        const bool aborts = options != nullptr && std::string(options).find("abort_on_error=1") != std::string::npos;
        return aborts ? KilledBy(SIGABRT) : Exit(1);
    }
#endif
    return KilledBy(signal);
}

class Endings : public TerminalOnPty, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(Endings, GiveTheTerminalBack) {
    const EndingCase& c = GetParam();
    if (FaultsAreTheSanitizers && (c.signal == SIGSEGV || c.signal == SIGABRT)) {
        GTEST_SKIP() << "a fault is ThreadSanitizer's to report";
    }
    ASSERT_TRUE(terminal.Started());
    if (c.when == When::RawModeTaken) {
        ASSERT_TRUE(terminal.ReadUntil([](const std::string& out) { return !out.empty(); }, 20s));
    } else {
        Answer(ProtocolAnswer, ProtocolFlagsTaken);
        ASSERT_TRUE(StateOf(terminal).keyboardFlagsPushed);
    }
    if (c.signal == 0) {
        terminal.Type(ProtocolEsc);
    }
    if (c.signal != 0) {
        ASSERT_EQ(::kill(terminal.Pid(), c.signal), 0);
    }
    ProcessChange end;
    if (c.repeated != 0) {
        // Once the first has been taken (the terminal is being given back;
        // two signals pending at once are taken lowest number first, so
        // which came first cannot be told), the second is sent again and
        // again until the program has ended, so that some land in every step
        // of its ending.
        terminal.ReadUntil(
            [](const std::string& out) { return out.find(LeaveAlternateScreen) != std::string::npos; }, 10s);
        const auto giveUp = std::chrono::steady_clock::now() + 20s;
        do {
            ::kill(terminal.Pid(), c.repeated);
            end = terminal.NextChange(0ms);
        } while (end.kind == ProcessChange::Kind::None && std::chrono::steady_clock::now() < giveUp);
    } else {
        // A sanitizer's report of a fault can take seconds to write.
        end = terminal.NextChange(30s);
    }
    const std::string& out = terminal.Output();
    if (c.when == When::Exiting) {
        // Whichever came first, the Esc or the signal, decides the status.
        EXPECT_TRUE(end == Exit(0) || end == c.expected) << end;
    } else {
        EXPECT_EQ(end, c.expected) << Tail(out);
        EXPECT_EQ(out.find(Banner) != std::string::npos, c.banner) << Tail(out);
    }
    EXPECT_EQ(StateOf(terminal), GivenBack(terminal));
    if (c.banner && out.find(Banner) != std::string::npos) {
        EXPECT_LT(out.rfind(LeaveAlternateScreen), out.find(Banner)) << "the banner on the main screen";
    }
}

INSTANTIATE_TEST_SUITE_P(
    TerminalOnPty, Endings,
    ::testing::Values(EndingCase{"Esc", When::Running, 0, 0, Exit(0), true},
                      // SIGINT is Ctrl+Break: DOS reports the break at the banner.
                      EndingCase{"Sigint", When::Running, SIGINT, 0, Exit(255), false},
                      EndingCase{"Sigterm", When::Running, SIGTERM, 0, Exit(128 + SIGTERM), false},
                      EndingCase{"Sighup", When::Running, SIGHUP, 0, Exit(128 + SIGHUP), false},
                      EndingCase{"Sigquit", When::Running, SIGQUIT, 0, Exit(128 + SIGQUIT), false},
                      // Every other signal whose default ends the process, as SIGTERM; SIGUSR1
                      // once switched the watch off instead.
                      EndingCase{"Sigusr1", When::Running, SIGUSR1, 0, Exit(128 + SIGUSR1), false},
                      EndingCase{"Sigusr1ThenSigterm", When::Running, SIGUSR1, SIGTERM, Exit(128 + SIGUSR1), false},
                      EndingCase{"Sigusr2", When::Running, SIGUSR2, 0, Exit(128 + SIGUSR2), false},
                      EndingCase{"Sigalrm", When::Running, SIGALRM, 0, Exit(128 + SIGALRM), false},
                      EndingCase{"Sigvtalrm", When::Running, SIGVTALRM, 0, Exit(128 + SIGVTALRM), false},
                      EndingCase{"Sigprof", When::Running, SIGPROF, 0, Exit(128 + SIGPROF), false},
                      EndingCase{"Sigpwr", When::Running, SIGPWR, 0, Exit(128 + SIGPWR), false},
                      EndingCase{"Sigxcpu", When::Running, SIGXCPU, 0, Exit(128 + SIGXCPU), false},
                      EndingCase{"Sigxfsz", When::Running, SIGXFSZ, 0, Exit(128 + SIGXFSZ), false},
                      EndingCase{"Sigsys", When::Running, SIGSYS, 0, Exit(128 + SIGSYS), false},
                      EndingCase{"Sigtrap", When::Running, SIGTRAP, 0, Exit(128 + SIGTRAP), false},
                      EndingCase{"Sigpipe", When::Running, SIGPIPE, 0, Exit(128 + SIGPIPE), false},
                      EndingCase{"Sigrtmin", When::Running, SIGRTMIN, 0, Exit(128 + SIGRTMIN), false},
                      EndingCase{"SigtermThenSighup", When::Running, SIGTERM, SIGHUP, Exit(128 + SIGTERM), false},
                      EndingCase{"SighupThenSigint", When::Running, SIGHUP, SIGINT, Exit(128 + SIGHUP), false},
                      EndingCase{"SigtermAsRawModeIsTaken", When::RawModeTaken, SIGTERM, 0, Exit(128 + SIGTERM),
                                 false},
                      EndingCase{"SigtermJustAfterEsc", When::Exiting, 0, SIGTERM, Exit(128 + SIGTERM), false},
                      EndingCase{"Sigsegv", When::Running, SIGSEGV, 0, AsFaultEnds(SIGSEGV), false},
                      EndingCase{"Sigabrt", When::Running, SIGABRT, 0, AsFaultEnds(SIGABRT), false}),
    [](const auto& param) { return std::string(param.param.name); });

// Every cell of the picture drawn, on a screen that starts blank.
bool DrawsTheWholePicture(const std::string& bytes) {
    AnsiScreen screen(Size.columns, Size.rows);
    screen.Apply(bytes);
    const CellLayout layout = FitPicture(Size, AspectChoice::Monitor);
    for (int row = layout.top; row < layout.top + layout.rows; ++row) {
        for (int column = layout.left; column < layout.left + layout.columns; ++column) {
            if (!screen.At(column, row).background.set) {
                return false;
            }
        }
    }
    return true;
}

// Stopped (Ctrl+Z in a shell, or SIGTSTP) and continued (fg): the shell gets
// the terminal as it was and no key stays held while stopped; back in the
// foreground the program takes the terminal again and draws it all anew.
TEST_F(TerminalOnPty, StopsWithTheTerminalGivenBackAndTakesItAgainOnContinue) {
    Answer(ProtocolAnswer, ProtocolFlagsTaken);
    ASSERT_TRUE(terminal.ReadUntil(DrawsTheWholePicture, 20s)) << "the opening picture";
    const TerminalState taken = StateOf(terminal);
    ASSERT_TRUE(terminal.Type("\x1b[32u"));  // Space down, held
    terminal.Idle(300ms);

    ASSERT_EQ(::kill(terminal.Pid(), SIGTSTP), 0);
    // Stopped by SIGTSTP itself or by a SIGSTOP of its own, once it has
    // given the terminal back.
    const ProcessChange stop = terminal.NextChange(20s);
    ASSERT_EQ(stop.kind, ProcessChange::Kind::Stopped) << stop;
    terminal.Idle(50ms);  // what it wrote before it stopped
    EXPECT_EQ(StateOf(terminal), GivenBack(terminal)) << "while stopped";
    terminal.Idle(600ms);

    const std::size_t resumed = terminal.Output().size();
    ASSERT_EQ(::kill(terminal.Pid(), SIGCONT), 0);
    EXPECT_EQ(terminal.NextChange(20s), (ProcessChange{ProcessChange::Kind::Continued, SIGCONT}));
    EXPECT_TRUE(terminal.ReadUntil([&](const std::string& out) { return DrawsTheWholePicture(out.substr(resumed)); },
                                   20s))
        << "the whole picture drawn again";
    // The animation runs on as it carries on, but nothing lands on the
    // shell's screen before the terminal is taken again.
    EXPECT_EQ(terminal.Output().compare(resumed, EnterAlternateScreen.size(), EnterAlternateScreen), 0)
        << "drawn before the terminal was taken again";
    EXPECT_EQ(LineDiscipline(terminal.Settings()), taken.lineDiscipline) << "raw mode again";
    EXPECT_TRUE(StateOf(terminal).alternateScreen);

    // Esc as the terminal now sends it, with the protocol or without.
    terminal.Idle(200ms);
    ASSERT_TRUE(terminal.Type(StateOf(terminal).keyboardFlagsPushed ? ProtocolEsc : "\x1b"));
    EXPECT_EQ(terminal.NextChange(20s), Exit(0));
    const std::string& out = terminal.Output();
    EXPECT_NE(out.find(Banner, out.rfind(LeaveAlternateScreen)), std::string::npos) << "the banner on the main screen";
    EXPECT_EQ(StateOf(terminal), GivenBack(terminal));

    // Space was let go of when the program stopped (held 300 ms, stopped
    // 650 ms, Esc 200 ms after the picture came back), not when it went on.
    ExpectSpaceThenEsc(0.2, 0.6);
}

// A terminal that takes nothing (it stopped reading, or its output is
// stopped as XOFF stops it) while the animation draws: a signal still ends
// the program, and the terminal's settings are given back though the
// sequences that would leave its screens cannot be sent.
struct StallCase {
    const char* name;
    bool xoff;  // else the terminal stops reading
    int signal;
};

void PrintTo(const StallCase& c, std::ostream* out) { *out << c.name; }

class StalledTerminal : public TerminalOnPty, public ::testing::WithParamInterface<StallCase> {};

TEST_P(StalledTerminal, StillHearsItsSignals) {
    const StallCase& c = GetParam();
    Answer(ProtocolAnswer, ProtocolFlagsTaken);
    ASSERT_TRUE(terminal.Type("\x1b[32u"));  // Space down: the animation draws on and on
    if (c.xoff) {
        terminal.StopOutput(true);
    } else {
        terminal.StopReading();
    }
    // Each new size is the whole picture drawn again: more than the
    // terminal's buffer holds, however slowly the animation draws.
    const auto giveUp = std::chrono::steady_clock::now() + 60s;
    for (int i = 0; !terminal.TakesNoMore() && std::chrono::steady_clock::now() < giveUp; ++i) {
        terminal.Resize(Size.columns - i % 2, Size.rows);
        terminal.Idle(20ms);
    }
    ASSERT_TRUE(terminal.TakesNoMore()) << "the terminal never filled up; " << terminal.Output().size()
                                        << " bytes read, then " << terminal.NextChange(0ms);
    ASSERT_EQ(::kill(terminal.Pid(), c.signal), 0);
    const ProcessChange end = terminal.NextChange(20s);
    terminal.StopOutput(false);
    terminal.ResumeReading();
    EXPECT_EQ(end, Exit(128 + c.signal)) << "a program writing to the terminal heard no signal";
    EXPECT_EQ(LineDiscipline(terminal.Settings()), LineDiscipline(terminal.SettingsBefore()));
}

INSTANTIATE_TEST_SUITE_P(TerminalOnPty, StalledTerminal,
                         ::testing::Values(StallCase{"NotReadingSigterm", false, SIGTERM},
                                           StallCase{"NotReadingSighup", false, SIGHUP},
                                           StallCase{"XoffSigterm", true, SIGTERM},
                                           StallCase{"XoffSigquit", true, SIGQUIT}),
                         [](const auto& param) { return std::string(param.param.name); });

// A stop as soon as the terminal is taken, while the program still asks
// what it can show: the shell still gets the terminal back before the stop.
TEST_F(TerminalOnPty, AStopDuringTheStartUpGivesTheTerminalBackFirst) {
    ASSERT_TRUE(terminal.ReadUntil([](const std::string& out) { return !out.empty(); }, 20s));
    ASSERT_EQ(::kill(terminal.Pid(), SIGTSTP), 0);
    const ProcessChange stop = terminal.NextChange(20s);
    ASSERT_EQ(stop.kind, ProcessChange::Kind::Stopped) << stop;
    terminal.Idle(50ms);  // what it wrote before it stopped
    EXPECT_EQ(StateOf(terminal), GivenBack(terminal)) << "while stopped";
    ASSERT_EQ(::kill(terminal.Pid(), SIGCONT), 0);
    EXPECT_EQ(terminal.NextChange(20s), (ProcessChange{ProcessChange::Kind::Continued, SIGCONT}));
    ASSERT_EQ(::kill(terminal.Pid(), SIGTERM), 0);
    EXPECT_EQ(terminal.NextChange(20s), Exit(128 + SIGTERM));
    EXPECT_EQ(StateOf(terminal), GivenBack(terminal));
}

// Ctrl+Z, which reaches a raw terminal's program as a byte (or, with the
// protocol, a key event), stops it as SIGTSTP does: the terminal given back
// while stopped, taken again on continuing; the PC never sees the key.
TEST_F(TerminalOnPty, CtrlZStopsTheProgramAsTheTerminalsStopDoes) {
    for (const bool protocol : {false, true}) {
        SCOPED_TRACE(protocol ? "with the progressive protocol" : "legacy");
        // A trace of its own: the fixture's program writes the other.
        const std::string runTrace = folder + (protocol ? "/protocol-trace" : "/legacy-trace");
        PtyTerminal run({PORTRAIT_BINARY, "--terminal", "--trace", runTrace}, {"COLORTERM=truecolor"}, Size.columns,
                        Size.rows);
        ASSERT_TRUE(run.ReadUntilContains(KeyboardQuery, 20s)) << run.Output();
        run.Type(protocol ? ProtocolAnswer : LegacyAnswer);
        if (protocol) {
            ASSERT_TRUE(run.ReadUntilContains(PushFlags + KeyboardFlagsQuery, 20s));
            run.Type(ProtocolFlagsTaken);
        }
        ASSERT_TRUE(WaitForTheOpeningPicture(run, runTrace, 20s)) << "the opening picture";
        ASSERT_TRUE(run.Type(protocol ? "\x1b[57442;5u\x1b[122;5u\x1b[122;5:3u\x1b[57442;1:3u" : "\x1a"));
        const ProcessChange stop = run.NextChange(20s);
        ASSERT_EQ(stop.kind, ProcessChange::Kind::Stopped) << stop;
        run.Idle(50ms);
        EXPECT_EQ(StateOf(run), GivenBack(run)) << "while stopped";
        const std::size_t stopped = run.Output().size();
        ASSERT_EQ(::kill(run.Pid(), SIGCONT), 0);
        EXPECT_EQ(run.NextChange(20s), (ProcessChange{ProcessChange::Kind::Continued, SIGCONT}));
        EXPECT_TRUE(run.ReadUntil([&](const std::string& out) { return DrawsTheWholePicture(out.substr(stopped)); },
                                  20s))
            << "the whole picture drawn again";
        ASSERT_TRUE(run.Type(StateOf(run).keyboardFlagsPushed ? ProtocolEsc : "\x1b"));
        EXPECT_EQ(run.NextChange(20s), Exit(0)) << "the trace:\n" << ReadFile(runTrace);
        EXPECT_EQ(ReadFile(runTrace).find(" Z "), std::string::npos) << "no Z key reached the PC";
    }
}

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
