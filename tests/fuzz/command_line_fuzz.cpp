// Any arguments, NUL-separated in the input: options within their ranges or
// one short, printable error.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "error_text_check.h"
#include "platform/command_line.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> arguments{"portrait"};
    arguments.emplace_back();
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            arguments.emplace_back();
        } else {
            arguments.back() += static_cast<char>(data[i]);
        }
    }
    std::vector<const char*> argv;
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());
    const ParsedCommandLine parsed = ParseCommandLine(static_cast<int>(argv.size()), argv.data());
    if (!parsed.options) {
        CheckErrorText(parsed.error);
        return 0;
    }
    const CommandLine& options = *parsed.options;
    // The limit must have an int64 nanosecond form of at least one.
    if (!(options.untilSeconds >= 1e-9 && options.untilSeconds * 1e9 < 0x1p63)) std::abort();
    if (options.scale != 0 && (options.scale < 1 || options.scale > 16)) std::abort();
    const bool headlessOnly = !options.keysFile.empty() || !options.framesDir.empty();
    if (headlessOnly && options.frontEnd != FrontEndChoice::Headless) std::abort();
    return 0;
}
