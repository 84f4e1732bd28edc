// The headless front end: the program on the virtual clock, driven by a key
// script, recording what a user would have seen.
#include <sys/stat.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/front_ends.h"
#include "platform/headless/key_script.h"
#include "platform/headless/trace_writer.h"
#include "platform/image/png_image.h"
#include "platform/pc/machine.h"
#include "presentation/lifecycle.h"

namespace {

class Recorder final : public MachineHost {
public:
    Recorder(TraceWriter& trace, std::string framesDir) : trace_(trace), framesDir_(std::move(framesDir)) {}

    void OnFrame(const PresentedFrame& frame) override {
        trace_.Frame(frame);
        if (framesDir_.empty() || !error_.empty()) {
            return;
        }
        char name[32];
        std::snprintf(name, sizeof name, "/frame-%06lld.png", static_cast<long long>(frame.number));
        const std::vector<std::uint8_t> rgb(std::begin(frame.picture.rgb), std::end(frame.picture.rgb));
        error_ = WriteRgbPng(framesDir_ + name, PictureWidth, PictureHeight, rgb);
    }

    void OnKeyEvent(const KeyEventRecord& record) override { trace_.Key(record); }

    const std::string& Error() const { return error_; }

private:
    TraceWriter& trace_;
    std::string framesDir_;
    std::string error_;
};

Machine* interrupted = nullptr;

extern "C" void OnInterrupt(int) {
    if (interrupted != nullptr) {
        interrupted->SendBreak();
    }
}

KeyScript ReadScript(const std::string& path) { return ReadKeyScript(path); }

}  // namespace

int RunHeadless(const CommandLine& options) {
    const KeyScript script = ReadScript(options.keysFile);
    if (!script.error.empty()) {
        std::fprintf(stderr, "portrait: key script %s: %s\n", options.keysFile.c_str(), script.error.c_str());
        return 2;
    }
    if (!options.framesDir.empty() && ::mkdir(options.framesDir.c_str(), 0777) != 0 && errno != EEXIST) {
        std::fprintf(stderr, "portrait: cannot create %s: %s\n", options.framesDir.c_str(), std::strerror(errno));
        return 1;
    }
    TraceWriter trace(options.traceFile);
    if (!trace.Ok()) {
        std::fprintf(stderr, "portrait: cannot create %s: %s\n", options.traceFile.c_str(), std::strerror(errno));
        return 1;
    }
    Recorder recorder(trace, options.framesDir);
    Machine machine(ClockKind::Virtual, recorder);
    for (const ScriptedKey& event : script.events) {
        machine.ScheduleKey(event.time, event.key, event.down);
    }
    machine.SetTimeLimit(static_cast<Nanoseconds>(options.untilSeconds * 1e9));

    interrupted = &machine;
    std::signal(SIGINT, OnInterrupt);
    const RunOutcome outcome = machine.Run(PortraitMain);
    std::signal(SIGINT, SIG_DFL);
    interrupted = nullptr;

    if (!recorder.Error().empty()) {
        std::fprintf(stderr, "portrait: %s\n", recorder.Error().c_str());
        return 1;
    }
    if (outcome.ending == RunOutcome::Ending::TimeLimit) {
        std::fprintf(stderr,
                     "portrait: the program was still running at the --until limit of %g s "
                     "(virtual time); stopped it\n",
                     options.untilSeconds);
        return 3;
    }
    return outcome.status;
}
