// portrait: the program on our model of the PC, in a window, a terminal or
// headless.
#include <cstdio>
#include <string>

#include "platform/command_line.h"
#include "platform/front_ends.h"
#include "platform/kit/exit_status.h"
#include "platform/kit/signal_watch.h"
#include "platform/kit/standard_descriptors.h"

int main(int argc, char** argv) {
    // Before anything opens a file or starts a thread. SIGPIPE is among the
    // held signals: a write to a closed standard output then fails quietly,
    // and a SIGPIPE sent from outside ends the run as the others do.
    OpenMissingStandardDescriptors();
    HoldWatchedSignals();
    const ParsedCommandLine parsed = ParseCommandLine(argc, argv);
    if (!parsed.options) {
        std::fprintf(stderr, "portrait: %s\n", parsed.error.c_str());
        return UsageErrorStatus;
    }
    const CommandLine& options = *parsed.options;
    if (options.help) {
        std::fputs(UsageText(), stdout);
        return 0;
    }
    if (options.version) {
        std::fputs(VersionText(), stdout);
        return 0;
    }
    switch (options.frontEnd) {
        case FrontEndChoice::Headless:
            return RunHeadless(options);
        case FrontEndChoice::Window:
            return RunWindow(options);
        case FrontEndChoice::Terminal:
            return RunTerminal(options);
        case FrontEndChoice::Automatic:
            break;
    }
    std::string whyNot;
    if (OpenWindowDisplay(whyNot)) {
        return RunWindow(options);
    }
    if (TerminalAvailable()) {
        return RunTerminal(options);
    }
    std::fprintf(stderr,
                 "portrait: no display for a window (%s) and no terminal to draw in; "
                 "run 'portrait --headless' (see portrait --help)\n",
                 whyNot.c_str());
    return PlatformErrorStatus;
}
