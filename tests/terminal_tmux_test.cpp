// The terminal front end as a user runs it, in a tmux pane: the picture the
// cells show, the key-hold animation with the terminal's own repeats (tmux
// passes no release events), and the terminal given back on every way out.
// What the cells should show comes from the headless front end's frames, so
// the checks hold for any artwork.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <thread>

#include "ansi_screen.h"
#include "picture_file.h"
#include "platform/terminal/cell_layout.h"
#include "platform/terminal/symbol_canvas.h"
#include "platform/terminal/terminal_colour.h"
#include "platform/terminal/utf8.h"
#include "run_portrait.h"
#include "sanitized_build.h"
#include "tmux_pane.h"
#include "view_error.h"

namespace {

using namespace std::chrono_literals;

const std::string Banner = "Portrait 1.0 - a sepia portrait in unchained VGA, 2026";
constexpr TerminalSize PaneSize{160, 50};

// Refreshes at 70 Hz; the script below presses Space at 1 s and lets go at 2 s.
constexpr std::int64_t OpeningRefresh = 69;
constexpr std::int64_t HeldRefresh = 139;
constexpr std::int64_t RestoredRefresh = 209;

// The pictures the headless front end presents for the same keys, by the
// refresh each first showed at.
class ExpectedPictures {
public:
    ExpectedPictures() {
        const std::string folder = TestFolder("expected-frames");
        run_ = RunHeadless("1 down Space\n2 up Space\n3.5 tap Esc\n", {"--frames", folder, "--until", "5"});
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            const std::int64_t number = std::atoll(name.substr(name.find('-') + 1).c_str());
            if (auto picture = ReadPicture(entry.path().string())) {
                frames_[number] = std::move(picture);
            }
        }
        std::filesystem::remove_all(folder);
    }

    bool Ok() const { return run_.status == 0 && !frames_.empty(); }
    const PortraitRun& Run() const { return run_; }
    // What the screen shows at `refresh`: the latest picture presented by then.
    const Picture& At(std::int64_t refresh) const { return *std::prev(frames_.upper_bound(refresh))->second; }

private:
    PortraitRun run_;
    std::map<std::int64_t, std::unique_ptr<Picture>> frames_;
};

const ExpectedPictures& Expected() {
    static const ExpectedPictures expected;
    return expected;
}

ScreenColour Shown(ColourKey key, ColourDepth depth) {
    if (depth == ColourDepth::TrueColour) {
        return {true, false, std::uint8_t(key >> 16), std::uint8_t(key >> 8), std::uint8_t(key)};
    }
    return {true, true, std::uint8_t(key), 0, 0};
}

// Empty when every cell of the pane shows the cells the canvas draws for
// `picture` and everything around it is black; else what differs.
std::string Mismatch(const std::string& capture, const Picture& picture, ColourDepth depth) {
    AnsiScreen pane(PaneSize.columns, PaneSize.rows);
    pane.ApplyCapture(capture);
    const CellLayout layout = FitPicture(PaneSize, AspectChoice::Monitor);
    const CellPicture cells = SymbolCanvas(layout.columns, layout.rows, depth).Draw(picture);
    const ScreenColour black = Shown(Black(depth), depth);
    int wrong = 0;
    std::string first;
    for (int row = 0; row < PaneSize.rows; ++row) {
        for (int column = 0; column < PaneSize.columns; ++column) {
            const ScreenCell& cell = pane.At(column, row);
            const int x = column - layout.left, y = row - layout.top;
            const bool inside = x >= 0 && x < layout.columns && y >= 0 && y < layout.rows;
            const SymbolCell expected = inside ? cells.At(x, y) : SymbolCell{U' ', 0, Black(depth)};
            // A space shows only its background, whatever the foreground;
            // capture-pane leaves out the spaces that end a line.
            const bool blank = expected.symbol == U' ' && expected.background == Black(depth) && cell.text == " " &&
                               (cell.background == black || !cell.background.set);
            const bool good = blank || (cell.text == Utf8(expected.symbol) &&
                                        cell.background == Shown(expected.background, depth) &&
                                        (expected.symbol == U' ' || cell.foreground == Shown(expected.foreground, depth)));
            if (!good && wrong++ == 0) {
                first = "cell " + std::to_string(column) + "," + std::to_string(row) + " shows '" + cell.text +
                        "' fg " + std::to_string(cell.foreground.r) + " bg " + std::to_string(cell.background.r) +
                        ", not '" + Utf8(expected.symbol) + "' fg " + std::to_string(expected.foreground) + " bg " +
                        std::to_string(expected.background);
            }
        }
    }
    return wrong == 0 ? "" : std::to_string(wrong) + " cells differ, first " + first;
}

bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

// portrait --terminal started from the pane's shell, with what a test needs
// to see around it: its process id, its exit status, and the terminal's
// settings before and after.
class PortraitInPane {
public:
    PortraitInPane(ColourDepth depth, TerminalSize size = PaneSize)
        : folder_(TestFolder("pane")),
          pane_(size.columns, size.rows,
                {depth == ColourDepth::TrueColour ? "COLORTERM=truecolor" : "COLORTERM="}) {}
    ~PortraitInPane() { std::filesystem::remove_all(folder_); }

    const TmuxPane& Pane() const { return pane_; }

    // `redirection`: for the portrait command's standard output, if any.
    void Start(const std::string& redirection = "", const std::string& arguments = "") const {
        // Typed before the shell's first prompt, the command's echo comes
        // first and the prompt then shares the line of what it prints.
        // capture-pane drops the prompt's trailing space.
        if (!WaitFor([&] { return pane_.Capture(false).starts_with("$"); }, 20000ms)) {
            ADD_FAILURE() << "the pane's shell never showed its prompt:\n" << pane_.Capture(false);
            return;
        }
        pane_.SendKeys("ulimit -c 0; stty -g > " + folder_ + "/before; sh -c 'echo $$ > " + folder_ + "/pid; exec " +
                           PORTRAIT_BINARY + " --terminal " + arguments + "' " + redirection +
                           "; echo status=$?; stty -g > " +
                           folder_ + "/after",
                       true);
        pane_.SendKeys("Enter");
    }

    // Waits until the pane shows `picture`; empty, or the last difference.
    std::string WaitForPicture(const Picture& picture, ColourDepth depth,
                               std::chrono::milliseconds limit = 20000ms) const {
        std::string mismatch;
        WaitFor([&] { return (mismatch = Mismatch(pane_.Capture(true), picture, depth)).empty(); }, limit);
        return mismatch;
    }

    // Waits for the shell to print the status; the plain text of the pane.
    std::string WaitForExit() const {
        std::string text;
        WaitFor([&] { return (text = pane_.Capture(false)).find("\nstatus=") != std::string::npos; }, 20000ms);
        WaitFor([&] { return ReadFile(folder_ + "/after").size() > 0; }, 2000ms);
        return pane_.Capture(false);
    }

    pid_t Pid() const { return static_cast<pid_t>(std::atoi(ReadFile(folder_ + "/pid").c_str())); }
    std::string SettingsBefore() const { return ReadFile(folder_ + "/before"); }
    std::string SettingsAfter() const { return ReadFile(folder_ + "/after"); }
    std::string File(const std::string& name) const { return folder_ + "/" + name; }

private:
    std::string folder_;
    TmuxPane pane_;
};

class TerminalInTmux : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(TmuxInstalled()) << "tmux is needed (scripts/install-packages.sh installs it)";
        ASSERT_TRUE(Expected().Ok()) << Expected().Run().err;
    }

    static void ExpectTerminalGivenBack(const PortraitInPane& run) {
        EXPECT_EQ(run.Pane().Query("#{alternate_on} #{cursor_flag}"), "0 1\n") << "alternate screen left, cursor shown";
        EXPECT_FALSE(run.SettingsBefore().empty());
        EXPECT_EQ(run.SettingsAfter(), run.SettingsBefore()) << "terminal settings (raw mode) restored";
    }
};

TEST_F(TerminalInTmux, ShowsThePictureAnimatesWhileSpaceIsHeldAndExitsOnEsc) {
#if defined(__SANITIZE_THREAD__)
    // Its slowdown lets the beam overtake the copies, so the frames tear,
    // as on a slow PC; the other builds check them.
    GTEST_SKIP() << "the pictures depend on the copy's speed";
#endif
    PortraitInPane run(ColourDepth::TrueColour);
    ASSERT_TRUE(run.Pane().Started());
    run.Start();
    ASSERT_EQ(run.WaitForPicture(Expected().At(OpeningRefresh), ColourDepth::TrueColour), "");

    // Holding Space in a terminal without release events: a press, then the
    // terminal's repeats (here every 40 ms) until the key is let go.
    const Picture& held = Expected().At(HeldRefresh);
    std::string mismatch = "not checked";
    const auto holdEnd = std::chrono::steady_clock::now() + (SanitizedBuild ? 20s : 4s);
    for (int sent = 0; !mismatch.empty() && std::chrono::steady_clock::now() < holdEnd; ++sent) {
        run.Pane().SendKeys("Space");
        std::this_thread::sleep_for(40ms);
        if (sent % 4 == 3) {
            mismatch = Mismatch(run.Pane().Capture(true), held, ColourDepth::TrueColour);
        }
    }
    ASSERT_EQ(mismatch, "") << "frame 3 while Space is held";
    // It stays on frame 3 as long as the repeats keep coming.
    for (int sent = 0; sent < 15; ++sent) {
        run.Pane().SendKeys("Space");
        std::this_thread::sleep_for(40ms);
    }
    EXPECT_EQ(Mismatch(run.Pane().Capture(true), held, ColourDepth::TrueColour), "") << "still held";

    // The repeats stop: the release is made up and the animation runs back.
    EXPECT_EQ(run.WaitForPicture(Expected().At(RestoredRefresh), ColourDepth::TrueColour, 10000ms), "");

    run.Pane().SendKeys("Escape");
    const std::string text = run.WaitForExit();
    EXPECT_NE(text.find(Banner + "\nstatus=0\n$"), std::string::npos) << text;
    EXPECT_EQ(text.find("\xE2\x96"), std::string::npos) << "no block symbols left: " << text;
    ExpectTerminalGivenBack(run);
}

struct Ending {
    const char* name;
    const char* key;  // tmux key name, or nullptr to send `signal`
    int signal;
    int status;  // -1: whatever the fault's handler ends with, not 0
    bool banner;
};

void PrintTo(const Ending& ending, std::ostream* out) { *out << ending.name; }

class EndingsInTmux : public TerminalInTmux, public ::testing::WithParamInterface<Ending> {};

TEST_P(EndingsInTmux, GiveTheTerminalBack) {
    const Ending& ending = GetParam();
    if (FaultsAreTheSanitizers && ending.signal == SIGSEGV) {
        GTEST_SKIP() << "a fault is ThreadSanitizer's to report";
    }
    PortraitInPane run(ColourDepth::TrueColour);
    ASSERT_TRUE(run.Pane().Started());
    run.Start();
    ASSERT_EQ(run.WaitForPicture(Expected().At(OpeningRefresh), ColourDepth::TrueColour), "");
    if (ending.key != nullptr) {
        run.Pane().SendKeys(ending.key);
    } else {
        ASSERT_GT(run.Pid(), 0);
        ASSERT_EQ(::kill(run.Pid(), ending.signal), 0);
    }
    const std::string text = run.WaitForExit();
    if (ending.status >= 0) {
        EXPECT_NE(text.find("\nstatus=" + std::to_string(ending.status) + "\n"), std::string::npos) << text;
    } else {
        EXPECT_EQ(text.find("\nstatus=0\n"), std::string::npos) << text;
    }
    EXPECT_EQ(text.find(Banner) != std::string::npos, ending.banner) << text;
    ExpectTerminalGivenBack(run);
}

INSTANTIATE_TEST_SUITE_P(
    Terminal, EndingsInTmux,
    ::testing::Values(Ending{"Enter", "Enter", 0, 0, true},
                      // Ctrl+C is Ctrl+Break: DOS reports the break at the banner.
                      Ending{"CtrlC", "C-c", 0, 255, false}, Ending{"Sigint", nullptr, SIGINT, 255, false},
                      Ending{"Sigterm", nullptr, SIGTERM, 128 + SIGTERM, false},
                      Ending{"Sighup", nullptr, SIGHUP, 128 + SIGHUP, false},
                      Ending{"Sigquit", nullptr, SIGQUIT, 128 + SIGQUIT, false},
                      // A fault: the terminal first, then the fault's own end
                      // (the default action, or a sanitizer's report).
                      Ending{"Fault", nullptr, SIGSEGV, -1, false}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(TerminalInTmux, StandardOutputCanBeRedirected) {
    PortraitInPane run(ColourDepth::TrueColour);
    ASSERT_TRUE(run.Pane().Started());
    run.Start("> " + run.File("out"));
    ASSERT_EQ(run.WaitForPicture(Expected().At(OpeningRefresh), ColourDepth::TrueColour), "");
    run.Pane().SendKeys("Escape");
    const std::string text = run.WaitForExit();
    EXPECT_NE(text.find("\nstatus=0\n"), std::string::npos) << text;
    EXPECT_EQ(text.find(Banner), std::string::npos) << text;
    EXPECT_EQ(ReadFile(run.File("out")), Banner + "\r\n");
    ExpectTerminalGivenBack(run);
}

// A closed standard output must not hand its number to the trace file, or
// the banner would be the trace's first line.
TEST_F(TerminalInTmux, AClosedStandardOutputLeavesTheTraceToItself) {
    PortraitInPane run(ColourDepth::TrueColour);
    ASSERT_TRUE(run.Pane().Started());
    run.Start(">&-", "--trace " + run.File("trace"));
    ASSERT_EQ(run.WaitForPicture(Expected().At(OpeningRefresh), ColourDepth::TrueColour), "");
    run.Pane().SendKeys("Escape");
    const std::string text = run.WaitForExit();
    EXPECT_NE(text.find("\nstatus=0\n"), std::string::npos) << text;
    const std::string trace = ReadFile(run.File("trace"));
    EXPECT_EQ(trace.find(Banner), std::string::npos) << trace.substr(0, 200);
    EXPECT_NE(trace.find(" frame "), std::string::npos) << trace.substr(0, 200);
}

// Without COLORTERM, and in 16 colours: tmux sets no colour table, so the
// cells are dithered in the standard one. As a viewer sees the pane (see
// view_error.h), the sepia is right from across the desk, and in 256
// colours no grainier up close than a plain per-dot dither.
struct Fallback {
    const char* name;
    ColourDepth depth;
    const char* arguments;
    double nearAtMost;
    double farAtMost;
};

void PrintTo(const Fallback& fallback, std::ostream* out) { *out << fallback.name; }

class FallbackInTmux : public TerminalInTmux, public ::testing::WithParamInterface<Fallback> {};

TEST_P(FallbackInTmux, IsNearThePictureAsAViewerSeesIt) {
    const Fallback& c = GetParam();
    PortraitInPane run(c.depth);
    ASSERT_TRUE(run.Pane().Started());
    run.Start("", c.arguments);
    const Picture& opening = Expected().At(OpeningRefresh);
    ASSERT_EQ(run.WaitForPicture(opening, c.depth), "");
    AnsiScreen pane(PaneSize.columns, PaneSize.rows);
    pane.ApplyCapture(run.Pane().Capture(true));
    const ViewError error = MeasureScreen(pane, opening);
    EXPECT_LE(error.near, c.nearAtMost);
    EXPECT_LE(error.far, c.farAtMost);
    run.Pane().SendKeys("Escape");
    EXPECT_NE(run.WaitForExit().find("status=0"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(TerminalInTmux, FallbackInTmux,
                         ::testing::Values(Fallback{"Table256", ColourDepth::Table256, "", 12.5, 3.0},
                                           Fallback{"Table16", ColourDepth::Table16, "--colors 16", 100, 7.0}),
                         [](const auto& param) { return std::string(param.param.name); });

// tmux keeps graphics to itself unless told to pass them through: a mode
// asked for is refused in one line, and the picture drawn in cells.
TEST_F(TerminalInTmux, AGraphicsModeTmuxKeepsToItselfIsRefusedInOneLine) {
    PortraitInPane run(ColourDepth::TrueColour);
    ASSERT_TRUE(run.Pane().Started());
    run.Start("", "--pixels kitty");
    EXPECT_EQ(run.WaitForPicture(Expected().At(OpeningRefresh), ColourDepth::TrueColour), "");
    run.Pane().SendKeys("Escape");
    const std::string text = run.WaitForExit();
    EXPECT_NE(text.find("portrait: --pixels kitty: this terminal does not show kitty graphics (tmux passes them "
                        "through only when set to); drawn in character cells instead\n" +
                        Banner + "\nstatus=0\n"),
              std::string::npos)
        << text;
}

TEST_F(TerminalInTmux, ATooSmallTerminalSaysSoAndDrawsOnceItGrows) {
    PortraitInPane run(ColourDepth::TrueColour, {30, 10});
    ASSERT_TRUE(run.Pane().Started());
    run.Start();
    std::string text;
    EXPECT_TRUE(WaitFor([&] { return (text = run.Pane().Capture(false)).find("at least 40 x 12") != std::string::npos; },
                        5000ms))
        << text;
    run.Pane().Resize(PaneSize.columns, PaneSize.rows);
    EXPECT_EQ(run.WaitForPicture(Expected().At(OpeningRefresh), ColourDepth::TrueColour), "");
    run.Pane().SendKeys("Escape");
    EXPECT_NE(run.WaitForExit().find("status=0"), std::string::npos);
}

}  // namespace
