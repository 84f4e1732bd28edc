// What the terminal front end makes of what a terminal says of itself, on
// a pseudo-terminal played by the test: a size in pixels past any screen,
// and a colour table the program may set, which it gives back on every way
// out.
#include <gtest/gtest.h>

#include <signal.h>

#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "opening_picture.h"
#include "pty_terminal.h"
#include "run_portrait.h"
#include "sanitized_build.h"

namespace {

using namespace std::chrono_literals;

const std::string KeyboardQuery = "\x1b[?u\x1b[c";
const std::string LegacyAnswer = "\x1b[?62;22c";

// The probe's queries end with the device attributes request; a terminal
// with kitty graphics and sixels answers them so.
const std::string ProbeEnd = "\x1b]4;255;?\x1b\\\x1b[c";
const std::string GraphicsAnswer = "\x1b_Gi=31;OK\x1b\\\x1b[?62;4;22c";

struct ImageSize {
    long width = 0;
    long height = 0;
};

// The size of the first image: a kitty command's s= and v=, or a sixel
// image's raster attributes.
std::optional<ImageSize> FirstImage(const std::string& out) {
    static const std::regex Kitty("\x1b_Ga=T[^;]*,s=([0-9]+),v=([0-9]+)");
    static const std::regex Sixel("\x1bP0;1;0q\"1;1;([0-9]+);([0-9]+)");
    std::smatch found;
    if (std::regex_search(out, found, Kitty) || std::regex_search(out, found, Sixel)) {
        return ImageSize{std::stol(found[1]), std::stol(found[2])};
    }
    return std::nullopt;
}

// A terminal that claims 1000 x 400 cells at 65535 x 65535 pixels: the
// picture is drawn no larger than the largest window shows it (16 times,
// 5120 x 3840), and Esc ends the program as usual.
class HugePixels : public ::testing::TestWithParam<std::string> {};

TEST_P(HugePixels, DrawTheLargestPictureThatServesAndEndNormally) {
    const std::string trace = TestFolder("huge-pixels") + "/trace";
    PtyTerminal terminal({PORTRAIT_BINARY, "--terminal", "--pixels", GetParam(), "--trace", trace},
                         {"COLORTERM=truecolor"}, 1000, 400, 65535, 65535);
    ASSERT_TRUE(terminal.Started());
    ASSERT_TRUE(terminal.ReadUntilContains(ProbeEnd, 20s)) << terminal.Output();
    terminal.Type(GraphicsAnswer);
    ASSERT_TRUE(terminal.ReadUntilContains(KeyboardQuery, 20s)) << terminal.Output();
    terminal.Type(LegacyAnswer);
    ASSERT_TRUE(terminal.ReadUntil([](const std::string& out) { return FirstImage(out).has_value(); }, 60s))
        << "no picture; the program: " << terminal.NextChange(10s);
    const ImageSize image = *FirstImage(terminal.Output());
    EXPECT_GE(image.width, 320 * 15);
    EXPECT_LE(image.width, 320 * 16);
    EXPECT_LE(image.height, 240 * 16);
    ASSERT_TRUE(WaitForTheOpeningPicture(terminal, trace, 60s)) << "the opening picture";
    ASSERT_TRUE(terminal.Type("\x1b"));
    EXPECT_EQ(terminal.NextChange(60s), (ProcessChange{ProcessChange::Kind::Exited, 0}));
}

INSTANTIATE_TEST_SUITE_P(TerminalOnPty, HugePixels, ::testing::Values("kitty", "sixel"));

// xterm's answer to the probe: the table's last entry, and no graphics.
const std::string PaletteAnswer = "\x1b]4;255;rgb:eeee/eeee/eeee\x1b\\\x1b[?62;22c";
const std::string PaletteReset = "\x1b]104\x1b\\";

// The entries the program has set (OSC 4 with a colour, not a query) and
// not given back since (OSC 104), each with its colour.
std::map<int, std::string> EntriesSet(const std::string& out) {
    std::map<int, std::string> entries;
    for (std::size_t at = out.find("\x1b]"); at != std::string::npos; at = out.find("\x1b]", at + 1)) {
        if (out.compare(at, PaletteReset.size(), PaletteReset) == 0) {
            entries.clear();
        } else if (out.compare(at, 4, "\x1b]4;") == 0) {
            const std::size_t end = out.find("\x1b\\", at);
            std::istringstream fields(out.substr(at + 4, end - at - 4));
            std::string entry, colour;
            while (std::getline(fields, entry, ';') && std::getline(fields, colour, ';')) {
                if (colour != "?") {
                    entries[std::stoi(entry)] = colour;
                }
            }
        }
    }
    return entries;
}

// The entries the cells are drawn with (38;5;N and 48;5;N) after `from`;
// the output may end within a sequence.
std::set<int> EntriesDrawnWith(const std::string& out, std::size_t from) {
    static const std::regex Entry("[34]8;5;([0-9]+)[;m]");
    std::set<int> used;
    std::string rest = out.substr(from);
    // A clear of the screen names the too-small message's white too.
    const std::string clear = "\x1b[0;48;5;16;38;5;231m\x1b[2J";
    for (std::size_t at = rest.find(clear); at != std::string::npos; at = rest.find(clear)) {
        rest.erase(at, clear.size());
    }
    for (std::sregex_iterator it(rest.begin(), rest.end(), Entry), end; it != end; ++it) {
        used.insert(std::stoi((*it)[1]));
    }
    return used;
}

enum class Ending { Esc, Signal, SuspendThenEsc };

struct PaletteCase {
    const char* name;
    Ending ending;
    int signal;
    const char* colours;  // --colors
    int first, count;     // the entries the picture takes
};

void PrintTo(const PaletteCase& c, std::ostream* out) { *out << c.name; }

class TerminalWithAPalette : public ::testing::TestWithParam<PaletteCase> {};

TEST_P(TerminalWithAPalette, DrawsWithThePicturesColoursAndGivesTheTableBack) {
    const PaletteCase& c = GetParam();
    if (FaultsAreTheSanitizers && c.signal == SIGSEGV) {
        GTEST_SKIP() << "a fault is ThreadSanitizer's to report";
    }
    const std::string trace = TestFolder("palette") + "/trace";
    PtyTerminal terminal({PORTRAIT_BINARY, "--terminal", "--colors", c.colours, "--trace", trace}, {"TERM=xterm"}, 160,
                         50);
    ASSERT_TRUE(terminal.Started());
    ASSERT_TRUE(terminal.ReadUntilContains(ProbeEnd, 20s)) << terminal.Output();
    terminal.Type(PaletteAnswer);
    ASSERT_TRUE(terminal.ReadUntilContains(KeyboardQuery, 20s));
    terminal.Type(LegacyAnswer);
    const auto portraitSet = [&c](const std::string& out) {
        const std::map<int, std::string> entries = EntriesSet(out);
        return !entries.empty() && entries.begin()->first == c.first && entries.rbegin()->first >= c.first + 8 &&
               out.find("\xe2\x96", out.rfind("\x1b]4;" + std::to_string(c.first) + ";")) != std::string::npos;
    };
    ASSERT_TRUE(WaitForTheOpeningPicture(terminal, trace, 20s)) << "the opening picture";
    ASSERT_TRUE(terminal.ReadUntil(portraitSet, 20s)) << "the portrait in a table of its colours";
    const std::map<int, std::string> entries = EntriesSet(terminal.Output());
    EXPECT_EQ(entries.begin()->second, "rgb:00/00/00") << "black first, for the margins";
    EXPECT_LE(entries.rbegin()->first, c.first + c.count - 1);
    if (c.count == 240) {
        for (const int used : EntriesDrawnWith(terminal.Output(), terminal.Output().rfind("\x1b]4;16;"))) {
            EXPECT_TRUE(entries.contains(used)) << "drawn with entry " << used << ", which was not set";
        }
    }
    if (c.ending == Ending::SuspendThenEsc) {
        ASSERT_EQ(::kill(terminal.Pid(), SIGTSTP), 0);
        ASSERT_EQ(terminal.NextChange(20s).kind, ProcessChange::Kind::Stopped);
        terminal.Idle(50ms);
        EXPECT_TRUE(EntriesSet(terminal.Output()).empty()) << "the table given back while stopped";
        const std::size_t stopped = terminal.Output().size();
        ASSERT_EQ(::kill(terminal.Pid(), SIGCONT), 0);
        ASSERT_EQ(terminal.NextChange(20s).kind, ProcessChange::Kind::Continued);
        ASSERT_TRUE(terminal.ReadUntil([&](const std::string& out) { return portraitSet(out.substr(stopped)); }, 20s))
            << "the table set again on continuing";
    }
    if (c.signal != 0) {
        ASSERT_EQ(::kill(terminal.Pid(), c.signal), 0);
    } else {
        ASSERT_TRUE(terminal.Type("\x1b"));
    }
    const ProcessChange end = terminal.NextChange(30s);
    EXPECT_TRUE(end.Ended()) << end;
    EXPECT_EQ(EntriesSet(terminal.Output()), (std::map<int, std::string>{})) << "every entry given back";
}

INSTANTIATE_TEST_SUITE_P(
    TerminalOnPty, TerminalWithAPalette,
    ::testing::Values(PaletteCase{"Esc", Ending::Esc, 0, "256", 16, 240},
                      PaletteCase{"Sigterm", Ending::Signal, SIGTERM, "256", 16, 240},
                      PaletteCase{"Sighup", Ending::Signal, SIGHUP, "256", 16, 240},
                      PaletteCase{"Sigint", Ending::Signal, SIGINT, "256", 16, 240},
                      PaletteCase{"AFault", Ending::Signal, SIGSEGV, "256", 16, 240},
                      PaletteCase{"Suspended", Ending::SuspendThenEsc, 0, "256", 16, 240},
                      PaletteCase{"SixteenColours", Ending::Esc, 0, "16", 0, 16}),
    [](const auto& param) { return std::string(param.param.name); });

// Where nothing answers the query (tmux), the table is left alone.
TEST(TerminalWithoutAPalette, IsNeverSet) {
    const std::string trace = TestFolder("no-palette") + "/trace";
    PtyTerminal terminal({PORTRAIT_BINARY, "--terminal", "--trace", trace}, {"TERM=xterm-256color"}, 160, 50);
    ASSERT_TRUE(terminal.Started());
    ASSERT_TRUE(terminal.ReadUntilContains(KeyboardQuery, 20s)) << terminal.Output();
    terminal.Type(LegacyAnswer);
    ASSERT_TRUE(WaitForTheOpeningPicture(terminal, trace, 20s)) << "the opening picture";
    ASSERT_TRUE(terminal.ReadUntil([](const std::string& out) { return out.find("48;5;") != std::string::npos; }, 20s));
    ASSERT_TRUE(terminal.Type("\x1b"));
    EXPECT_EQ(terminal.NextChange(30s), (ProcessChange{ProcessChange::Kind::Exited, 0}));
    EXPECT_EQ(terminal.Output().find("\x1b]4;16"), std::string::npos);
    EXPECT_EQ(terminal.Output().find(PaletteReset), std::string::npos);
}

}  // namespace
