// The options of the portrait command, shared by every front end.
#pragma once

#include <optional>
#include <string>

enum class FrontEndChoice { Automatic, Window, Terminal, Headless };
enum class AspectChoice { Monitor, Square };
enum class PixelChoice { Automatic, Kitty, Sixel, Symbols };
enum class ColourChoice { Automatic, Full, Table256, Table16 };
enum class DitherChoice { Automatic, None, Ordered, Diffusion };

struct CommandLine {
    FrontEndChoice frontEnd = FrontEndChoice::Automatic;
    std::string keysFile;    // headless key script, "-" for standard input
    std::string framesDir;   // headless: where presented frames go as PNG
    std::string traceFile;   // one line per presented frame and key event
    bool console = false;    // headless: standard output to the text screen
    double untilSeconds = 60;
    AspectChoice aspect = AspectChoice::Monitor;
    PixelChoice pixels = PixelChoice::Automatic;  // terminal: how the picture is drawn
    ColourChoice colours = ColourChoice::Automatic;  // terminal: how many colours its cells have
    DitherChoice dither = DitherChoice::Automatic;   // terminal: how cells mix the colours they lack
    int scale = 0;  // window: starting size, 0 = a size that fits the desktop
    bool integerScale = false;  // window: whole screen pixels per picture pixel
    bool help = false;
    bool version = false;
};

struct ParsedCommandLine {
    std::optional<CommandLine> options;
    std::string error;  // one line, when options is empty
};

ParsedCommandLine ParseCommandLine(int argc, const char* const* argv);
const char* UsageText();
// "Portrait 1.0 (commit abc1234)", the version and the commit it was built
// from, then the copyright and the licence, each line ending in a newline.
const char* VersionText();
