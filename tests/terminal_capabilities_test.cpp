// What the terminal can show: from the environment, from its answers to
// the queries, and the pixel mode chosen from both and the option.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/terminal/terminal_capabilities.h"

namespace {

// What one case says the terminal can show. Whether it runs inside tmux is not among these fields,
// so the environment test checks that flag on its own.
struct Expected {
    bool kitty;
    bool sixels;
    ColourDepth depth;
};

// Turns a depth into text so that a failed comparison prints a readable name. Whatever is neither
// 24-bit nor the 256-colour table comes out as "16".
std::string DepthName(ColourDepth depth) {
    return depth == ColourDepth::TrueColour ? "24-bit" : depth == ColourDepth::Table256 ? "256" : "16";
}

// The callers run through tables of cases, so `what` goes into each message to tell which case
// failed. The checks are EXPECTs, so one mismatch does not hide the others.
void ExpectCapabilities(const TerminalCapabilities& got, const Expected& expected, const std::string& what) {
    EXPECT_EQ(got.kittyGraphics, expected.kitty) << what;
    EXPECT_EQ(got.sixels, expected.sixels) << what;
    EXPECT_EQ(DepthName(got.depth), DepthName(expected.depth)) << what;
}

// The list is taken by value because the environment is an array of writable char pointers. They
// point into this copy's strings, which must neither move nor be freed before the call returns.
TerminalCapabilities FromEnvironment(std::vector<std::string> variables) {
    std::vector<char*> environment;
    for (std::string& variable : variables) {
        environment.push_back(variable.data());
    }
    // An environment array ends with a null pointer. With no variables at all it is the only
    // element, which is the empty case of the table below.
    environment.push_back(nullptr);
    return CapabilitiesFromEnvironment(environment.data());
}

TEST(TerminalCapabilities, FromTheEnvironment) {
    struct Case {
        std::vector<std::string> environment;
        Expected expected;
    };
    // COLORTERM raises the depth above what TERM alone gives: xterm goes from 16 colours to 24-bit
    // with it. TMUX outweighs TERM in both directions: xterm-kitty loses its graphics and drops to
    // 256 colours.
    const Case cases[] = {
        {{"TERM=xterm"}, {false, false, ColourDepth::Table16}},
        {{"TERM=xterm-256color"}, {false, false, ColourDepth::Table256}},
        {{"TERM=xterm-256color", "COLORTERM=truecolor"}, {false, false, ColourDepth::TrueColour}},
        {{"TERM=xterm", "COLORTERM=24bit"}, {false, false, ColourDepth::TrueColour}},
        {{"TERM=xterm-kitty"}, {true, false, ColourDepth::TrueColour}},
        {{"TERM=foot"}, {false, true, ColourDepth::Table256}},
        // tmux: its own 256 colours, none of the outer terminal's graphics.
        {{"TERM=xterm-kitty", "TMUX=/tmp/tmux-0/default,1,0"}, {false, false, ColourDepth::Table256}},
        {{"TERM=screen", "TMUX=/tmp/tmux-0/default,1,0"}, {false, false, ColourDepth::Table256}},
        {{}, {false, false, ColourDepth::Table16}},
    };
    for (const Case& c : cases) {
        std::string what;
        for (const std::string& variable : c.environment) {
            what += variable + " ";
        }
        ExpectCapabilities(FromEnvironment(c.environment), c.expected, what);
    }
    // It is the TMUX variable that counts: TERM=screen by itself does not mean tmux.
    EXPECT_TRUE(FromEnvironment({"TERM=screen", "TMUX=x"}).insideTmux);
    EXPECT_FALSE(FromEnvironment({"TERM=screen"}).insideTmux);
}

TEST(TerminalCapabilities, FromTheAnswers) {
    struct Case {
        const char* name;
        std::string answers;
        // What ReadAnswers returns: true once the device attributes answer has come in whole, up
        // to its final "c", whatever the other answers were.
        bool done;
        Expected expected;
    };
    // In "xterm as a VT340" the answer for entry 255 gives the 256-colour table, and the 4 among
    // the attributes after 63 gives sixels. In "the attributes cut short" the kitty answer already
    // counts, but the 4 does not, as no "c" has ended the list.
    const Case cases[] = {
        {"kitty", "\x1B_Gi=31;OK\x1B\\\x1BP0+r524742\x1B\\\x1BP0+r5463\x1B\\\x1BP1+r636F6C6F7273=323536\x1B\\\x1B[?62;c",
         true, {true, false, ColourDepth::Table256}},
        {"xterm as a VT340", "\x1B]4;255;rgb:eeee/eeee/eeee\x1B\\\x1B[?63;1;2;4;6;9;15;16;22;28c", true,
         {false, true, ColourDepth::Table256}},
        // Class 64 is not attribute 4.
        {"plain xterm", "\x1B]4;255;rgb:eeee/eeee/eeee\a\x1B[?64;1;2;6;9;15;16;17;18;21;22;28c", true,
         {false, false, ColourDepth::Table256}},
        {"24-bit by XTGETTCAP RGB", "\x1BP1+r524742\x1B\\\x1B[?62;22c", true, {false, false, ColourDepth::TrueColour}},
        {"24-bit by XTGETTCAP Tc", "\x1BP1+r5463\x1B\\\x1B[?62;22c", true, {false, false, ColourDepth::TrueColour}},
        {"a kitty error", "\x1B_Gi=31;ENOTSUPPORTED\x1B\\\x1B[?62c", true, {false, false, ColourDepth::Table16}},
        {"nothing yet", "", false, {false, false, ColourDepth::Table16}},
        {"the attributes cut short", "\x1B_Gi=31;OK\x1B\\\x1B[?63;1;4", false, {true, false, ColourDepth::Table16}},
    };
    for (const Case& c : cases) {
        // Made anew for each case, because ReadAnswers writes what it finds into it and one case's
        // graphics would carry over into the next.
        TerminalCapabilities capabilities;
        EXPECT_EQ(ReadAnswers(c.answers, capabilities), c.done) << c.name;
        ExpectCapabilities(capabilities, c.expected, c.name);
    }
    // tmux answers for itself: what it says about graphics is not the outer
    // terminal's, and it keeps them from it.
    TerminalCapabilities inTmux = FromEnvironment({"TERM=screen", "TMUX=x"});
    // The answers still count as complete, though their OK and attribute 4 are ignored. They say
    // nothing of colour, so the 256 colours expected below are those the environment gave.
    EXPECT_TRUE(ReadAnswers("\x1B_Gi=31;OK\x1B\\\x1B[?62;4c", inTmux));
    ExpectCapabilities(inTmux, {false, false, ColourDepth::Table256}, "tmux");
}

// A mode asked for that the terminal cannot show is said so, in one line.
TEST(TerminalCapabilities, ThePixelModeIsTheOptionsWhereItCanBeShownElseTheBestThereIs) {
    struct Case {
        PixelChoice choice;
        bool kitty, sixels;
        PixelMode expected;
        // Empty where the choice can be met, and for Automatic, which settles for whatever there
        // is.
        const char* refusal;
    };
    // A choice that cannot be met falls back to the best mode left: sixels asked of a kitty-only
    // terminal become kitty graphics, and kitty asked of one with neither becomes character cells.
    const Case cases[] = {
        {PixelChoice::Automatic, true, true, PixelMode::KittyGraphics, ""},
        {PixelChoice::Automatic, false, true, PixelMode::Sixels, ""},
        {PixelChoice::Automatic, false, false, PixelMode::Symbols, ""},
        {PixelChoice::Symbols, true, true, PixelMode::Symbols, ""},
        {PixelChoice::Sixel, true, true, PixelMode::Sixels, ""},
        {PixelChoice::Kitty, true, false, PixelMode::KittyGraphics, ""},
        {PixelChoice::Sixel, true, false, PixelMode::KittyGraphics,
         "--pixels sixel: this terminal does not show sixels; drawn in kitty graphics instead"},
        {PixelChoice::Kitty, false, false, PixelMode::Symbols,
         "--pixels kitty: this terminal does not show kitty graphics; drawn in character cells instead"},
    };
    for (const Case& c : cases) {
        // Only the two graphics flags are set. The depth keeps its default, so these cases say
        // nothing of colour.
        TerminalCapabilities capabilities;
        capabilities.kittyGraphics = c.kitty;
        capabilities.sixels = c.sixels;
        EXPECT_EQ(ChoosePixelMode(c.choice, capabilities), c.expected)
            << static_cast<int>(c.choice) << " " << c.kitty << c.sixels;
        EXPECT_EQ(PixelModeRefusal(c.choice, capabilities), c.refusal);
    }
}

}  // namespace
