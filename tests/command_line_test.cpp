// The command line, parsed and as the portrait binary answers it.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <vector>

#include "platform/command_line.h"
#include "run_portrait.h"

namespace {

// Checks the command line at two levels. Tables of accepted and refused argument lists go straight
// to the parser through this helper, which supplies the program name that argv[0] would hold; an
// accepted list is compared with a set of options, a refused one with its exact message. The last
// tests start the portrait binary instead, for what the parser alone cannot show: exit statuses,
// printed text, and how a run meets its time limit or an unusable key script.
ParsedCommandLine Parse(std::vector<const char*> arguments) {
    arguments.insert(arguments.begin(), "portrait");
    return ParseCommandLine(static_cast<int>(arguments.size()), arguments.data());
}

// The name becomes the test's suffix, so it must be unique in its table and hold only letters,
// digits and underscores, as GoogleTest requires.
struct Accepted {
    const char* name;
    std::vector<const char*> arguments;
    CommandLine expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the type's own
// namespace; without it a failure would print the case as raw bytes.
void PrintTo(const Accepted& c, std::ostream* os) { *os << c.name; }

// Starts from a default CommandLine, so a case states just what its arguments change and the other
// options are expected at their defaults.
CommandLine With(auto change) {
    CommandLine options;
    change(options);
    return options;
}

CommandLine HeadlessRecording() {
    return With([](CommandLine& o) {
        o.frontEnd = FrontEndChoice::Headless;
        o.keysFile = "a.keys";
        o.framesDir = "out";
        o.traceFile = "t";
        o.untilSeconds = 2.5;
    });
}

class AcceptedCommandLines : public ::testing::TestWithParam<Accepted> {};

TEST_P(AcceptedCommandLines, GiveTheseOptions) {
    const ParsedCommandLine parsed = Parse(GetParam().arguments);
    // Must be an ASSERT: it leaves the test before empty options would be dereferenced below, and
    // shows the parser's message.
    ASSERT_TRUE(parsed.options) << parsed.error;
    const CommandLine& got = *parsed.options;
    const CommandLine& want = GetParam().expected;
    // Fields are compared one at a time so that a failure names the option; a new field is checked
    // only once it has a line here.
    EXPECT_EQ(got.frontEnd, want.frontEnd);
    EXPECT_EQ(got.keysFile, want.keysFile);
    EXPECT_EQ(got.framesDir, want.framesDir);
    EXPECT_EQ(got.traceFile, want.traceFile);
    EXPECT_EQ(got.console, want.console);
    EXPECT_EQ(got.untilSeconds, want.untilSeconds);
    EXPECT_EQ(got.aspect, want.aspect);
    EXPECT_EQ(got.scale, want.scale);
    EXPECT_EQ(got.colours, want.colours);
    EXPECT_EQ(got.dither, want.dither);
    EXPECT_EQ(got.help, want.help);
    EXPECT_EQ(got.version, want.version);
}

INSTANTIATE_TEST_SUITE_P(
    CommandLine, AcceptedCommandLines,
    ::testing::Values(
        Accepted{"Nothing", {}, {}},
        Accepted{"ValuesAsNextArguments",
                 {"--headless", "--keys", "a.keys", "--frames", "out", "--trace", "t", "--until", "2.5"},
                 HeadlessRecording()},
        Accepted{"ValuesAfterEquals", {"--headless", "--keys=a.keys", "--frames=out", "--trace=t", "--until=2.5"},
                 HeadlessRecording()},
        Accepted{"OnlyTheFirstEqualsSplits", {"--trace=a=b"}, With([](CommandLine& o) { o.traceFile = "a=b"; })},
        Accepted{"WindowOptions", {"--window", "--aspect=square", "--scale", "3"}, With([](CommandLine& o) {
                     o.frontEnd = FrontEndChoice::Window;
                     o.aspect = AspectChoice::Square;
                     o.scale = 3;
                 })},
        Accepted{"TerminalColours", {"--terminal", "--colors", "16", "--dither=ordered"}, With([](CommandLine& o) {
                     o.frontEnd = FrontEndChoice::Terminal;
                     o.colours = ColourChoice::Table16;
                     o.dither = DitherChoice::Ordered;
                 })},
        Accepted{"TheSameFrontEndTwice", {"--terminal", "--terminal"},
                 With([](CommandLine& o) { o.frontEnd = FrontEndChoice::Terminal; })},
        Accepted{"ConsoleOutput", {"--headless", "--console"}, With([](CommandLine& o) {
                     o.frontEnd = FrontEndChoice::Headless;
                     o.console = true;
                 })},
        Accepted{"KeysFromStandardInput", {"--headless", "--keys", "-"}, With([](CommandLine& o) {
                     o.frontEnd = FrontEndChoice::Headless;
                     o.keysFile = "-";
                 })},
        Accepted{"ShortestUntil", {"--headless", "--until", "1e-9"}, With([](CommandLine& o) {
                     o.frontEnd = FrontEndChoice::Headless;
                     // 1e-9 s is one nanosecond, the smallest limit accepted; 1e-10 is among the
                     // refused cases.
                     o.untilSeconds = 1e-9;
                 })},
        Accepted{"LongestUntil", {"--headless", "--until", "9223372036"}, With([](CommandLine& o) {
                     o.frontEnd = FrontEndChoice::Headless;
                     // In nanoseconds this is 9,223,372,036,000,000,000, just under the int64
                     // maximum of 9,223,372,036,854,775,807; one second more would pass it.
                     o.untilSeconds = 9223372036;
                 })},
        Accepted{"HelpAndVersion", {"-h", "--version"}, With([](CommandLine& o) {
                     o.help = true;
                     o.version = true;
                 })}),
    [](const auto& param) { return std::string(param.param.name); });

// The error is the parser's whole message, without the "portrait: " prefix and line end that the
// binary's output has. It is a std::string, unlike the name, since some cases build it from
// UntilRange.
struct Refused {
    const char* name;
    std::vector<const char*> arguments;
    std::string error;
};

void PrintTo(const Refused& c, std::ostream* os) { *os << c.name; }

class RefusedCommandLines : public ::testing::TestWithParam<Refused> {};

TEST_P(RefusedCommandLines, AreOneLineErrors) {
    const ParsedCommandLine parsed = Parse(GetParam().arguments);
    EXPECT_FALSE(parsed.options);
    // Whole-string equality also pins the escaping: the ESC byte in the --pixels case must come
    // back as the four characters \x1B, so that no control code reaches a terminal with the
    // message.
    EXPECT_EQ(parsed.error, GetParam().error);
}

// By itself this is the message for a missing value; the cases append the quoted text when a value
// was given, even an empty one. Its bounds match the ShortestUntil and LongestUntil cases, so the
// three change together.
const std::string UntilRange = "--until needs a number of seconds from 0.000000001 to 9223372036";

// Where two front ends clash, the message names them in the order given, even with another option
// between them. The cases on --keys, --console and --scale test rules between options: each of
// these is valid with a different front end.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, RefusedCommandLines,
    ::testing::Values(
        Refused{"HeadlessAndWindow", {"--headless", "--window"},
                "--headless and --window each choose a front end: give one of them"},
        Refused{"WindowAndTerminal", {"--window", "--aspect", "square", "--terminal"},
                "--window and --terminal each choose a front end: give one of them"},
        Refused{"TerminalAndHeadless", {"--terminal", "--headless"},
                "--terminal and --headless each choose a front end: give one of them"},
        // 2^63 ns is 9223372036.85 s: past it the limit has no int64 form.
        // A value refused is shown back; a missing one is not made up.
        Refused{"UntilPastTheClock", {"--headless", "--until", "9.23e9"}, UntilRange + ", not '9.23e9'"},
        Refused{"UntilFarPastTheClock", {"--headless", "--until=1e300"}, UntilRange + ", not '1e300'"},
        Refused{"UntilInfinite", {"--headless", "--until", "inf"}, UntilRange + ", not 'inf'"},
        Refused{"UntilBelowANanosecond", {"--headless", "--until", "1e-10"}, UntilRange + ", not '1e-10'"},
        Refused{"UntilZero", {"--headless", "--until", "0"}, UntilRange + ", not '0'"},
        Refused{"UntilNotANumber", {"--headless", "--until", "soon"}, UntilRange + ", not 'soon'"},
        Refused{"UntilMissing", {"--headless", "--until"}, UntilRange},
        Refused{"UntilEmptyAfterEquals", {"--headless", "--until="}, UntilRange + ", not ''"},
        Refused{"KeysEmptyAfterEquals", {"--headless", "--keys="}, "--keys needs a file or folder name"},
        Refused{"FlagWithAValue", {"--headless=yes"}, "--headless takes no value"},
        Refused{"VersionWithAValue", {"--version=2"}, "--version takes no value"},
        Refused{"ScaleOutOfRange", {"--scale=17"}, "--scale takes a whole number from 1 to 16, not '17'"},
        Refused{"AspectUnknown", {"--aspect=wide"}, "--aspect takes monitor or square, not 'wide'"},
        Refused{"PixelsUnknownIsQuoted", {"--pixels", "\x1b[2J"},
                "--pixels takes kitty, sixel or symbols, not '\\x1B[2J'"},
        Refused{"ColoursUnknown", {"--colors=8"}, "--colors takes full, 256 or 16, not '8'"},
        Refused{"DitherUnknown", {"--dither", "noise"}, "--dither takes none, ordered or diffusion, not 'noise'"},
        Refused{"KeysWithoutHeadless", {"--keys", "a.keys"}, "--keys, --frames and --console go with --headless"},
        Refused{"ConsoleWithoutHeadless", {"--window", "--console"}, "--keys, --frames and --console go with --headless"},
        Refused{"ScaleWithHeadless", {"--scale", "2", "--headless"},
                "--scale and --integer-scale go with a window or a terminal, not --headless"},
        Refused{"IntegerScaleWithHeadless", {"--headless", "--integer-scale"},
                "--scale and --integer-scale go with a window or a terminal, not --headless"},
        Refused{"ScaleWithTerminal", {"--terminal", "--scale=2"}, "--scale goes with a window, not --terminal"},
        Refused{"AnArgumentThatIsNoOption", {"--headless", "extra-arg"},
                "unexpected argument 'extra-arg' (see portrait --help)"},
        Refused{"ALoneDash", {"-"}, "unexpected argument '-' (see portrait --help)"},
        Refused{"UnknownOptionIsQuoted", {"--bogus=\x1b[2J"},
                "unknown option '--bogus=\\x1B[2J' (see portrait --help)"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(CommandLineRun, VersionPrintsTheVersionCommitCopyrightAndLicenceWithStatus0) {
    const PortraitRun run = RunPortrait({"--version"});
    EXPECT_EQ(run.status, 0) << run.err;
    // regex_match must cover the whole output, so an extra or missing line fails. The commit may
    // be seven or more lowercase hex digits or the word unknown.
    EXPECT_TRUE(std::regex_match(run.out, std::regex(R"(Portrait 1\.0 \(commit ([0-9a-f]{7,}|unknown)\)\n)"
                                                     R"(Copyright \(c\) 2026 the Portrait authors\n)"
                                                     R"(License MIT: you are free to change and redistribute it\.\n)"
                                                     R"(There is NO WARRANTY, to the extent permitted by law\.\n)")))
        << run.out;
    EXPECT_EQ(run.err, "");
}

TEST(CommandLineRun, AnUntilPastTheClockIsRefusedBeforeTheProgramStarts) {
    // 9.3e9 s is above the 9223372036 s bound. The table above covers such values in the parser;
    // this adds that the binary exits with status 2 and puts its name before the message.
    const PortraitRun run = RunPortrait({"--headless", "--until", "9.3e9"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "portrait: " + UntilRange + ", not '9.3e9'\n");
}

// Past 366,364 s a time times the dot clock no longer fits in 64 bits: a
// run to 400,000 s used to spin at the limit for ever. Its message is the
// sign it ended.
TEST(CommandLineRun, AnUntilPastADayTimesTheDotClockEndsAtItsLimit) {
    // 400,000 s lies past that 366,364 s yet far inside what --until accepts, so the parser lets
    // it through and the run itself has to reach the limit. The 300 s deadline keeps a run that
    // never ends from hanging the test.
    const PortraitRun run = RunPortrait({"--headless", "--until", "400000"}, StandardOutput::File,
                                        StandardInput::Empty, std::chrono::seconds(300));
    EXPECT_FALSE(run.timedOut) << "still running after 300 s";
    EXPECT_EQ(run.status, 3) << run.err;
    EXPECT_NE(run.err.find("still running at the --until limit"), std::string::npos) << run.err;
}

// Start-up puts /dev/null on a closed standard input, which reads as an
// empty script: the program must still know it was closed.
TEST(CommandLineRun, KeysFromAClosedStandardInputAreRefusedNotRunAsNoKeys) {
    // The one-second limit bounds the run if the closed input were taken for an empty script: it
    // would then stop with status 3 instead of 2.
    const PortraitRun run =
        RunPortrait({"--headless", "--keys", "-", "--until", "1"}, StandardOutput::File, StandardInput::Closed);
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_EQ(run.err, "portrait: key script -: standard input is closed\n");
}

TEST(CommandLineRun, AKeyScriptThatIsAFolderIsRefusedNotRunAsNoKeys) {
    const std::string folder = TestFolder("keys-folder");
    // On Linux a folder can be opened for reading and only the read fails, so it could pass for a
    // script without keys.
    const PortraitRun run = RunPortrait({"--headless", "--keys", folder});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "portrait: key script " + folder + ": is a folder, not a file\n");
    // The checks above are EXPECTs, which do not return on failure, so the folder is removed
    // either way.
    std::filesystem::remove_all(folder);
}

}  // namespace
