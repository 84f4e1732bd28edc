// The program's lifecycle end to end, through the headless front end.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <utility>

#include "run_portrait.h"

namespace {

// Standard output is compared whole with this text, so the carriage return and line feed are part
// of what the program must write.
const std::string Banner = "Portrait 1.0 - a sepia portrait in unchained VGA, 2026\r\n";

// One script and the ending it must lead to. The name becomes part of the test's name, so it must
// be unique in the table and hold only letters, digits or underscores.
struct ExitCase {
    const char* name;
    const char* keys;
    int status;
    bool banner;
};

// GoogleTest finds this overload by the argument's type and prints the case's name in place of the
// struct's raw bytes.
void PrintTo(const ExitCase& c, std::ostream* out) { *out << c.name; }

class ExitKeys : public ::testing::TestWithParam<ExitCase> {};

TEST_P(ExitKeys, EndTheProgramAsTheyShould) {
    const ExitCase& c = GetParam();
    // The latest key in the table comes at 1.5 s, well before the 5 s limit. A script that fails
    // to end the program therefore shows as status 3, not as a test that hangs.
    const PortraitRun run = RunHeadless(c.keys, {"--until", "5"});
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_EQ(run.out, c.banner ? Banner : "");
}

// Pairs of rows pin down what ends a run. A tap of ScrollLock ends it with 0 while a press alone
// runs to the limit, so it is the release that counts. Pause gives 255 with LeftCtrl held and does
// nothing without it. In CtrlCThenEsc the later Esc does not turn the break back into a normal
// exit.
INSTANTIATE_TEST_SUITE_P(
    Lifecycle, ExitKeys,
    ::testing::Values(
        ExitCase{"Esc", "0.5 tap Esc\n", 0, true},
        ExitCase{"Enter", "0.5 tap Enter\n", 0, true},
        ExitCase{"KeypadEnter", "0.5 tap KeypadEnter\n", 0, true},
        ExitCase{"ScrollLockRelease", "0.5 tap ScrollLock\n", 0, true},
        ExitCase{"EscDuringTheAnimation", "0.5 down Space\n1.0 tap Esc\n", 0, true},
        // A break reported at the banner write: status 255 and no banner.
        ExitCase{"CtrlBreak", "0.5 down LeftCtrl\n0.6 tap Pause\n", 255, false},
        ExitCase{"CtrlCThenEsc", "0.5 down RightCtrl\n0.6 tap C\n0.8 up RightCtrl\n1 tap Esc\n", 255, false},
        // Scroll Lock pressed but not let go, other break codes, Space:
        // nothing ends the program, which is stopped at the limit.
        ExitCase{"ScrollLockPressOnly", "0.5 down ScrollLock\n", 3, false},
        ExitCase{"OtherKeys", "0.5 tap A\n0.7 tap Space\n1 tap LeftShift\n1.5 tap Pause\n", 3, false},
        ExitCase{"NoKeys", "", 3, false}),
    [](const auto& param) { return std::string(param.param.name); });

// Two ways for the write to fail: no open descriptor at all, and a device with no room. The empty
// standard error shows that the failure is not reported either.
TEST(Lifecycle, AFailingBannerWriteStillEndsWithStatus0) {
    for (StandardOutput output : {StandardOutput::Closed, StandardOutput::FullDevice}) {
        const PortraitRun run = RunHeadless("0.2 tap Esc\n", {}, output);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
    }
}

// Width and height from a PNG's header.
std::pair<int, int> PngSize(const std::string& png) {
    // PNG stores its numbers with the high byte first: 320 is 00 00 01 40, so 1 << 8 | 0x40. The
    // casts matter because char may be signed: the low byte of 400 is 0x90, which would otherwise
    // extend its sign over all the higher bits.
    auto at = [&png](std::size_t i) {
        return static_cast<unsigned char>(png[i]) << 24 | static_cast<unsigned char>(png[i + 1]) << 16 |
               static_cast<unsigned char>(png[i + 2]) << 8 | static_cast<unsigned char>(png[i + 3]);
    };
    // The signature, the chunk's length and its type fill the first 16 bytes, then come width and
    // height. The height ends at byte 23, so anything shorter than 24 bytes gives 0 x 0, which
    // fails the comparison instead of reading past the end.
    return png.size() < 24 ? std::pair{0, 0} : std::pair{at(16), at(20)};
}

TEST(Lifecycle, WithConsoleTheBannerGoesToTheTextScreenNotStandardOutput) {
    const std::string folder = TestFolder("console");
    // Esc during the animation: the exit's mode set runs across a display end,
    // so the text screen is presented.
    const PortraitRun run =
        RunHeadless("0.5 down Space\n0.9 tap Esc\n", {"--console", "--frames", folder + "/frames"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    // The pictures change size with the mode: the opening's 320 x 200, then
    // text mode's 720 x 400 after the exit's mode set.
    std::vector<std::filesystem::path> frames;
    for (const auto& entry : std::filesystem::directory_iterator(folder + "/frames")) frames.push_back(entry.path());
    // A directory iterator gives its entries in no set order. The first and last picture are found
    // by name, so this relies on file names that sort in the order of the frames.
    std::sort(frames.begin(), frames.end());
    // An assertion that stops the test, as front and back need a picture each and have to be
    // different ones.
    ASSERT_GE(frames.size(), 2u);
    // The pair needs its own parentheses: braces do not keep the preprocessor from splitting the
    // macro's arguments at the comma.
    EXPECT_EQ(PngSize(ReadFile(frames.front().string())), (std::pair{320, 200}));
    EXPECT_EQ(PngSize(ReadFile(frames.back().string())), (std::pair{720, 400}));
}

TEST(Lifecycle, TheTimeLimitIsAClearMessageOnStandardErrorAndStatus3) {
    // With an empty script no key can end the run. The limit has a fraction, so the message must
    // show 2.5 and not a rounded number.
    const PortraitRun run = RunHeadless("", {"--until", "2.5"});
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("still running at the --until limit of 2.5 s"), std::string::npos) << run.err;
}

TEST(Lifecycle, TheSameScriptGivesTheSameFramesAndTrace) {
    const std::string keys = "0.3 down Space\n1.1 up Space\n1.5 tap Space\n2 tap Esc\n";
    std::string traces[2];
    std::vector<std::string> frames[2];
    for (int i = 0; i < 2; ++i) {
        // Each run gets its own folder, so the second cannot pass by finding the files of the
        // first.
        const std::string folder = TestFolder("determinism" + std::to_string(i));
        const PortraitRun run = RunHeadless(keys, {"--frames", folder + "/frames", "--trace", folder + "/trace"});
        ASSERT_EQ(run.status, 0) << run.err;
        traces[i] = ReadFile(folder + "/trace");
        for (const auto& entry : std::filesystem::directory_iterator(folder + "/frames")) {
            // The file's name and its bytes are joined into one entry, so a picture that differs
            // in either, or is there in one run alone, makes the two lists unequal.
            frames[i].push_back(entry.path().filename().string() + ReadFile(entry.path().string()));
        }
        std::sort(frames[i].begin(), frames[i].end());
        std::filesystem::remove_all(folder);
    }
    // Two empty traces would be equal as well, so the comparison proves something only once there
    // is content. The same goes for the frames below.
    EXPECT_FALSE(traces[0].empty());
    EXPECT_EQ(traces[0], traces[1]);
    EXPECT_FALSE(frames[0].empty());
    EXPECT_EQ(frames[0], frames[1]);
}

TEST(Lifecycle, TheTraceListsKeyEventsWithTheirBytes) {
    const std::string folder = TestFolder("trace");
    const PortraitRun run = RunHeadless("0.5 tap KeypadEnter\n", {"--trace", folder + "/trace"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string trace = ReadFile(folder + "/trace");
    // The keypad's Enter sends the prefix E0 before the 1C that it shares with the main Enter. The
    // line feed in the text looked for makes sure no further byte follows.
    EXPECT_NE(trace.find("0.500000 key KeypadEnter down E0 1C\n"), std::string::npos) << trace;
    EXPECT_NE(trace.find(" frame 0 "), std::string::npos) << trace;
    std::filesystem::remove_all(folder);
}

struct UsageCase {
    std::vector<std::string> arguments;
    const char* keys;  // nullptr: no script
    const char* error;
};

TEST(CommandLine, BadInputIsOneClearLineAndStatus2AndTheProgramDoesNotStart) {
    const UsageCase cases[] = {
        {{"--frobnicate"}, nullptr, "portrait: unknown option '--frobnicate' (see portrait --help)\n"},
        {{"extra-arg"}, nullptr, "portrait: unexpected argument 'extra-arg' (see portrait --help)\n"},
        {{"--headless", "--until", "soon"}, nullptr,
         "portrait: --until needs a number of seconds from 0.000000001 to 9223372036, not 'soon'\n"},
        {{"--keys", "x"}, nullptr, "portrait: --keys, --frames and --console go with --headless\n"},
        {{"--window", "--console"}, nullptr, "portrait: --keys, --frames and --console go with --headless\n"},
        {{"--headless", "--integer-scale"}, nullptr,
         "portrait: --scale and --integer-scale go with a window or a terminal, not --headless\n"},
        {{"--terminal", "--pixels", "iterm"}, nullptr, "portrait: --pixels takes kitty, sixel or symbols, not 'iterm'\n"},
        {{}, "0.5 tap Esc\n0.2 tap Enter\n", "line 2: time '0.2' goes back before the line above\n"},
        {{}, "0.5 tap Escape\n", "line 1: unknown key 'Escape'\n"},
        {{}, "0.5 tap Space\n1 tap\n", "line 2: '1 tap' is not '<seconds> <down|up|tap> <key>'\n"},
    };
    for (const UsageCase& c : cases) {
        // A null script runs the program with the arguments alone. The rows about scripts have no
        // arguments of their own and go through RunHeadless, which takes the script's text.
        const PortraitRun run = c.keys ? RunHeadless(c.keys, c.arguments) : RunPortrait(c.arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(run.err.ends_with(c.error)) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
}

TEST(CommandLine, HelpListsEveryOption) {
    const PortraitRun run = RunPortrait({"--help"});
    EXPECT_EQ(run.status, 0);
    for (const char* option : {"--window", "--terminal", "--headless", "--aspect", "--pixels", "--scale", "--keys", "--frames",
                               "--console", "--trace", "--until", "--help"}) {
        // An expectation that does not stop the loop, so one run names every option missing from
        // the help.
        EXPECT_NE(run.out.find(option), std::string::npos) << option;
    }
}

}  // namespace
