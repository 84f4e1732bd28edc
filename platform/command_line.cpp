#include "platform/command_line.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace {

bool ParseSeconds(std::string_view text, double& seconds) {
    const char* end = text.data() + text.size();
    auto [next, error] = std::from_chars(text.data(), end, seconds);
    return error == std::errc() && next == end && std::isfinite(seconds) && seconds > 0;
}

bool ParseScale(std::string_view text, int& scale) {
    const char* end = text.data() + text.size();
    auto [next, error] = std::from_chars(text.data(), end, scale);
    return error == std::errc() && next == end && scale >= 1 && scale <= 16;
}

}  // namespace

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
           "  --scale N            window: starting size, N times 320 pixels wide (1-16)\n"
           "  --keys FILE          headless: key script, one '<seconds> <down|up|tap> <key>'\n"
           "                       a line ('-' reads standard input)\n"
           "  --frames DIR         headless: write every changed picture as DIR/frame-N.png\n"
           "  --trace FILE         write one line per presented frame and key event\n"
           "  --until SECONDS      headless: stop the program after this virtual time\n"
           "                       (default 60; exit status 3 if it was still running)\n"
           "  --help               show this text\n";
}

ParsedCommandLine ParseCommandLine(int argc, const char* const* argv) {
    CommandLine options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string text;
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--window") {
            options.frontEnd = FrontEndChoice::Window;
        } else if (arg == "--terminal") {
            options.frontEnd = FrontEndChoice::Terminal;
        } else if (arg == "--headless") {
            options.frontEnd = FrontEndChoice::Headless;
        } else if (arg == "--keys" || arg == "--frames" || arg == "--trace") {
            std::string& target = arg == "--keys"     ? options.keysFile
                                  : arg == "--frames" ? options.framesDir
                                                      : options.traceFile;
            if (!value(target) || target.empty()) {
                return {std::nullopt, std::string(arg) + " needs a file or folder name"};
            }
        } else if (arg == "--until") {
            if (!value(text) || !ParseSeconds(text, options.untilSeconds)) {
                return {std::nullopt, "--until needs a number of seconds greater than 0"};
            }
        } else if (arg == "--aspect") {
            if (!value(text) || (text != "monitor" && text != "square")) {
                return {std::nullopt, "--aspect takes monitor or square"};
            }
            options.aspect = text == "square" ? AspectChoice::Square : AspectChoice::Monitor;
        } else if (arg == "--pixels") {
            if (!value(text) || (text != "kitty" && text != "sixel" && text != "symbols")) {
                return {std::nullopt, "--pixels takes kitty, sixel or symbols"};
            }
            options.pixels = text == "kitty" ? PixelChoice::Kitty : text == "sixel" ? PixelChoice::Sixel : PixelChoice::Symbols;
        } else if (arg == "--scale") {
            if (!value(text) || !ParseScale(text, options.scale)) {
                return {std::nullopt, "--scale takes a whole number from 1 to 16"};
            }
        } else {
            return {std::nullopt, "unknown option '" + std::string(arg) + "' (see portrait --help)"};
        }
    }
    const bool headlessOnly = !options.keysFile.empty() || !options.framesDir.empty();
    if (headlessOnly && options.frontEnd != FrontEndChoice::Headless) {
        return {std::nullopt, "--keys and --frames go with --headless"};
    }
    return {options, {}};
}
