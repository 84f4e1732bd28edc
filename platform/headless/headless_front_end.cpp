// The headless front end: the program on the virtual clock, driven by a key
// script, recording what a user would have seen.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/front_ends.h"
#include "platform/headless/key_script.h"
#include "platform/image/png_image.h"
#include "platform/kit/exit_status.h"
#include "platform/kit/program_runner.h"
#include "platform/kit/signal_watch.h"
#include "platform/kit/trace.h"
#include "platform/pc/machine.h"
#include "presentation/lifecycle.h"

namespace {

// Every picture is presented the moment the model completes it: there is no
// screen to wait for.
class Recorder final : public MachineHost {
public:
    // Only refers to the trace, so the caller must keep it alive as long as the recorder.
    Recorder(Trace& trace, std::string framesDir) : trace_(trace), framesDir_(std::move(framesDir)) {}

    void OnFrame(const PresentedFrame& frame) override {
        trace_.Frame(frame.number, frame.time, frame.hash);
        // Just the picture file is skipped, as the trace line is already written. After one failed
        // write no more are tried, and the first error is kept for the end of the run.
        if (framesDir_.empty() || !error_.empty()) {
            return;
        }
        char name[32];
        // Frame 42 becomes "/frame-000042.png". Six digits are a minimum, and even the longest
        // 64-bit number fits the 32 bytes with its terminator.
        std::snprintf(name, sizeof name, "/frame-%06lld.png", static_cast<long long>(frame.number));
        error_ = WriteRgbPng(framesDir_ + name, frame.picture.width, frame.picture.height, frame.picture.rgb);
    }

    void OnKeyEvent(const KeyEventRecord& record) override { trace_.Key(record); }

    const std::string& Error() const { return error_; }

private:
    Trace& trace_;
    std::string framesDir_;
    std::string error_;
};

}  // namespace

int RunHeadless(const CommandLine& options) {
    // Read before the folder and the trace are made, so a bad script leaves neither behind.
    const KeyScript script = ReadKeyScript(options.keysFile);
    if (!script.error.empty()) {
        std::fprintf(stderr, "portrait: key script %s: %s\n", options.keysFile.c_str(), script.error.c_str());
        return UsageErrorStatus;
    }
    // EEXIST is accepted so that a run can reuse its folder.
    if (!options.framesDir.empty() && ::mkdir(options.framesDir.c_str(), 0777) != 0 && errno != EEXIST) {
        std::fprintf(stderr, "portrait: cannot create %s: %s\n", options.framesDir.c_str(), std::strerror(errno));
        return PlatformErrorStatus;
    }
    Trace trace(options.traceFile);
    if (!trace.Error().empty()) {
        std::fprintf(stderr, "portrait: %s\n", trace.Error().c_str());
        return PlatformErrorStatus;
    }
    Recorder recorder(trace, options.framesDir);
    Machine machine(ClockKind::Virtual, recorder);
    if (options.console) {
        machine.SendStandardOutputToConsole();
    }
    // Times here need not ascend: a tap at 1.0 s puts its release at 1.1 s ahead of a next line at
    // 1.05 s.
    for (const ScriptedKey& event : script.events) {
        machine.ScheduleKey(event.time, event.key, event.down);
    }
    machine.SetTimeLimit(static_cast<Nanoseconds>(options.untilSeconds * 1e9));

    RunOutcome outcome{};
    int endingSignal = 0;
    {
        // Declared before the runner, so it is destroyed after it and signals are watched for the
        // runner's whole life. An interrupt becomes a break inside the modelled machine; the other
        // signals stop the machine.
        const SignalWatch signals({.interrupt = [&machine] { machine.SendBreakNow(); },
                                   .end = [&machine](int) { machine.Stop(); }});
        ProgramRunner program(machine, PortraitMain, nullptr);
        outcome = program.Wait();
        endingSignal = signals.EndingSignal();
    }
    // The runner is gone by now, so the trace is finished after the program's last event.
    const std::string traceError = trace.Finish();
    // A signal outranks file errors: SIGTERM (15) gives 143 even if a picture could not be
    // written.
    if (endingSignal != 0) {
        return ExitStatusOf(outcome, endingSignal);
    }
    for (const std::string* error : {&recorder.Error(), &traceError}) {
        if (!error->empty()) {
            std::fprintf(stderr, "portrait: %s\n", error->c_str());
            return PlatformErrorStatus;
        }
    }
    if (outcome.ending == RunOutcome::Ending::TimeLimit) {
        std::fprintf(stderr,
                     "portrait: the program was still running at the --until limit of %g s "
                     "(virtual time); stopped it\n",
                     options.untilSeconds);
    }
    return ExitStatusOf(outcome, endingSignal);
}
