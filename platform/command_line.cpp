/*
 * Turns the argument vector into a CommandLine, or into a one-line error when something is
 * refused, and holds the help and version texts. ParseCommandLine walks the arguments once,
 * storing each recognised option in a single CommandLine that starts with the defaults. It hands
 * numbers to the two parsing helpers, which check the range as well as the syntax. Rules that
 * involve several options are tested after the walk, so the order of options on the command line
 * does not matter to them. Nothing is printed here: help and version come back as flags for the
 * caller to act on.
 */
#include "platform/command_line.h"

#include <charconv>
#include <string_view>
#include <utility>

#include "platform/quoted_text.h"
#include "portrait_version.h"

namespace {

// The headless clock counts int64 nanoseconds: a limit is at least one of
// them and less than 2^63.
bool ParseSeconds(std::string_view text, double& seconds) {
    const char* end = text.data() + text.size();
    auto [next, error] = std::from_chars(text.data(), end, seconds);
    // The whole text must be consumed, so "5s" fails because next stops at the 's'. The range
    // comparisons also turn away "nan", for which every comparison is false, and "inf". The
    // product is tested as a double, before any conversion to an integer could overflow:
    // 9223372036 gives 9.223372036e18 and passes, 9223372037 is just over 2^63 and fails.
    return error == std::errc() && next == end && seconds >= 1e-9 && seconds * 1e9 < 0x1p63;
}

// Accepts decimal digits only, to the end of the text: "2x" and "1.5" stop early and an empty text
// is an error. Refusing 0 matters beyond the range, because a scale of 0 in CommandLine means that
// none was given.
bool ParseScale(std::string_view text, int& scale) {
    const char* end = text.data() + text.size();
    auto [next, error] = std::from_chars(text.data(), end, scale);
    return error == std::errc() && next == end && scale >= 1 && scale <= 16;
}

// Automatic has no spelling here, so it remains in the options only when no front end was named.
std::optional<FrontEndChoice> FrontEndNamed(std::string_view option) {
    if (option == "--window") return FrontEndChoice::Window;
    if (option == "--terminal") return FrontEndChoice::Terminal;
    if (option == "--headless") return FrontEndChoice::Headless;
    return std::nullopt;
}

// An empty options member is what marks the result as a failure; the message alone does not.
ParsedCommandLine Refused(std::string message) { return {std::nullopt, std::move(message)}; }

}  // namespace

// The limits and defaults quoted here are plain text. The 1-16 of --scale repeats ParseScale and
// the default of 60 repeats CommandLine::untilSeconds, so change them together.
const char* UsageText() {
    return "usage: portrait [--window | --terminal | --headless] [options]\n"
           "\n"
           "Shows the sepia portrait; hold Space to play the animation, Esc, Enter or\n"
           "Scroll Lock (on release) to quit. Without a front-end option it opens a\n"
           "window when a display is available, else draws in the terminal.\n"
           "\n"
           "  --window             a desktop window (Alt+Enter or F11: fullscreen,\n"
           "                       F12: screenshot)\n"
           "  --terminal           draw in the text terminal\n"
           "  --headless           no display: run on a virtual clock and record\n"
           "  --aspect monitor|square\n"
           "                       pixel shape: as on a 4:3 VGA monitor (default) or square\n"
           "  --pixels kitty|sixel|symbols\n"
           "                       terminal: kitty graphics, sixels or character cells\n"
           "                       (default: what the terminal says it can show)\n"
           "  --colors full|256|16 terminal: the cells' colours (default: what the terminal\n"
           "                       says it has)\n"
           "  --dither none|ordered|diffusion\n"
           "                       terminal: how cells mix colours the terminal lacks\n"
           "  --scale N            window: starting size, N times 320 pixels wide (1-16)\n"
           "  --integer-scale      window, and the terminal's kitty graphics and sixels: each\n"
           "                       picture pixel the same whole number of screen pixels\n"
           "  --keys FILE          headless: key script, one '<seconds> <down|up|tap> <key>'\n"
           "                       a line ('-' reads standard input)\n"
           "  --frames DIR         headless: write every changed picture as DIR/frame-N.png\n"
           "  --console            headless: the banner goes to the text screen, not stdout\n"
           "  --trace FILE         write one line per presented frame and key event\n"
           "  --until SECONDS      headless: stop the program after this virtual time\n"
           "                       (default 60; exit status 3 if it was still running)\n"
           "  -h, --help           show this text\n"
           "  --version            show the version and the commit it was built from\n"
           "\n"
           "An option's value may also follow it after '=', as in --until=5.\n";
}

const char* VersionText() {
    // PORTRAIT_VERSION_TEXT has to be a string literal, since it is joined to the neighbouring
    // literals at compile time.
    return PORTRAIT_VERSION_TEXT "\n"
           "Copyright (c) 2026 the Portrait authors\n"
           "License MIT: you are free to change and redistribute it.\n"
           "There is NO WARRANTY, to the extent permitted by law.\n";
}

// Stops at the first refusal and returns no partial options. When an option that takes a value is
// repeated, the last one wins. --help does not end the walk, so a bad argument after it is still
// refused.
ParsedCommandLine ParseCommandLine(int argc, const char* const* argv) {
    CommandLine options;
    std::string_view frontEndOption;  // the option that chose the front end
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        std::optional<std::string_view> attached;  // the value of --option=value
        // Splits at the first '=' only, so --keys=a=b names the file "a=b". An argument with a
        // single dash is never split.
        if (const auto equals = arg.find('='); arg.starts_with("--") && equals != std::string_view::npos) {
            attached = arg.substr(equals + 1);
            arg = arg.substr(0, equals);
        }
        // The option's value: after its '=', else the next argument.
        bool valueGiven = false;
        // Taking the next argument advances i, so the loop does not read it again as an option. It
        // is taken even when it starts with '-', which is what lets "--keys -" name standard
        // input. After "--until=" the attached value is empty but present, and the next argument
        // is left alone.
        auto value = [&](std::string& out) {
            if (attached) {
                out = *attached;
            } else if (i + 1 < argc) {
                out = argv[++i];
            } else {
                return false;
            }
            valueGiven = true;
            return true;
        };
        // A value refused is shown back, so the user sees what was read.
        std::string text;
        // Without valueGiven, a missing value and an empty one would look the same, as text is
        // empty in both cases.
        auto refusedValue = [&](const std::string& what) {
            return Refused(valueGiven ? what + ", not " + QuotedText(text) : what);
        };
        const std::optional<FrontEndChoice> frontEnd = FrontEndNamed(arg);
        const bool help = arg == "--help" || arg == "-h";
        if ((frontEnd || help || arg == "--version") && attached) {
            return Refused(std::string(arg) + " takes no value");
        }
        if (frontEnd) {
            // Repeating the same front end is harmless; only two different ones conflict.
            if (!frontEndOption.empty() && *frontEnd != options.frontEnd) {
                return Refused(std::string(frontEndOption) + " and " + std::string(arg) +
                               " each choose a front end: give one of them");
            }
            options.frontEnd = *frontEnd;
            frontEndOption = arg;
        } else if (help) {
            options.help = true;
        } else if (arg == "--version") {
            options.version = true;
        } else if (arg == "--keys" || arg == "--frames" || arg == "--trace") {
            // The reference lets value() write straight into the chosen field. An empty name is
            // refused because an empty field means the option was not given, which the check after
            // the loop relies on.
            std::string& target = arg == "--keys"     ? options.keysFile
                                  : arg == "--frames" ? options.framesDir
                                                      : options.traceFile;
            if (!value(target) || target.empty()) {
                return Refused(std::string(arg) + " needs a file or folder name");
            }
        } else if (arg == "--until") {
            if (!value(text) || !ParseSeconds(text, options.untilSeconds)) {
                return refusedValue("--until needs a number of seconds from 0.000000001 to 9223372036");
            }
        } else if (arg == "--aspect") {
            if (!value(text) || (text != "monitor" && text != "square")) {
                return refusedValue("--aspect takes monitor or square");
            }
            options.aspect = text == "square" ? AspectChoice::Square : AspectChoice::Monitor;
        } else if (arg == "--console") {
            options.console = true;
        } else if (arg == "--integer-scale") {
            options.integerScale = true;
        } else if (arg == "--pixels") {
            if (!value(text) || (text != "kitty" && text != "sixel" && text != "symbols")) {
                return refusedValue("--pixels takes kitty, sixel or symbols");
            }
            // The text is already known to be one of the three words, so the last branch needs no
            // test. A new word must be added to both the check and this chain, or it would
            // silently become Symbols; the options below follow the same pattern.
            options.pixels = text == "kitty" ? PixelChoice::Kitty : text == "sixel" ? PixelChoice::Sixel : PixelChoice::Symbols;
        } else if (arg == "--colors") {
            if (!value(text) || (text != "full" && text != "256" && text != "16")) {
                return refusedValue("--colors takes full, 256 or 16");
            }
            options.colours = text == "full" ? ColourChoice::Full : text == "256" ? ColourChoice::Table256 : ColourChoice::Table16;
        } else if (arg == "--dither") {
            if (!value(text) || (text != "none" && text != "ordered" && text != "diffusion")) {
                return refusedValue("--dither takes none, ordered or diffusion");
            }
            options.dither = text == "none" ? DitherChoice::None : text == "ordered" ? DitherChoice::Ordered : DitherChoice::Diffusion;
        } else if (arg == "--scale") {
            if (!value(text) || !ParseScale(text, options.scale)) {
                return refusedValue("--scale takes a whole number from 1 to 16");
            }
        } else if (!arg.starts_with("-") || arg == "-") {
            // Quotes argv[i] rather than arg, which may have lost its "=value" part.
            return Refused("unexpected argument " + QuotedText(argv[i]) + " (see portrait --help)");
        } else {
            return Refused("unknown option " + QuotedText(argv[i]) + " (see portrait --help)");
        }
    }
    const bool headlessOnly = !options.keysFile.empty() || !options.framesDir.empty() || options.console;
    // Headless must be asked for by name: Automatic is refused here too.
    if (headlessOnly && options.frontEnd != FrontEndChoice::Headless) {
        return Refused("--keys, --frames and --console go with --headless");
    }
    // The terminal's pixel modes scale as the window does; headless shows nothing.
    if (options.scale != 0 && options.frontEnd == FrontEndChoice::Terminal) {
        // Automatic passes, since it may still end up opening a window.
        return Refused("--scale goes with a window, not --terminal");
    }
    if ((options.scale != 0 || options.integerScale) && options.frontEnd == FrontEndChoice::Headless) {
        return Refused("--scale and --integer-scale go with a window or a terminal, not --headless");
    }
    return {options, {}};
}
