// The headless front end: the program on the virtual clock, driven by a key
// script, recording what a user would have seen.
#include <poll.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/front_ends.h"
#include "platform/headless/key_script.h"
#include "platform/image/png_image.h"
#include "platform/kit/exit_status.h"
#include "platform/kit/session.h"
#include "platform/kit/wake_pipe.h"
#include "presentation/lifecycle.h"

namespace {

// Every picture is recorded the moment the model completes it: there is no
// screen to wait for, and no input but the script, which is scheduled
// before the run.
class Recorder final : public SessionHost {
public:
    Recorder(Session& session, std::string framesDir) : session_(session), framesDir_(std::move(framesDir)) {}

    void ReadInput(bool) override {
        pollfd woken{wake_.ReadFd(), POLLIN, 0};
        ::poll(&woken, 1, -1);
        wake_.Drain();
    }

    void Present(std::int64_t number, const Picture& picture) override {
        if (framesDir_.empty() || failed_) {
            return;
        }
        char name[32];
        std::snprintf(name, sizeof name, "/frame-%06lld.png", static_cast<long long>(number));
        const std::string error = WriteRgbPng(framesDir_ + name, picture.width, picture.height, picture.rgb);
        if (!error.empty()) {
            failed_ = true;
            session_.Fail(PlatformErrorStatus, error);
        }
    }

    void Wake() override { wake_.Notify(); }

    bool Ok() const { return wake_.Ok(); }

private:
    Session& session_;
    std::string framesDir_;
    bool failed_ = false;
    WakePipe wake_;
};

}  // namespace

int RunHeadless(const CommandLine& options) {
    Session session(ClockKind::Virtual, FramePolicy::EveryPicture, options.traceFile);
    // A signal while the script is read ends the run at once; the first
    // ending counts, so the abandoned script's error is then not the status.
    const KeyScript script = ReadKeyScript(options.keysFile, session.EndedFd());
    if (!script.error.empty()) {
        return session.FailToStart(UsageErrorStatus, "key script " + options.keysFile + ": " + script.error);
    }
    if (!options.framesDir.empty() && ::mkdir(options.framesDir.c_str(), 0777) != 0 && errno != EEXIST) {
        return session.FailToStart(PlatformErrorStatus,
                                   "cannot create " + options.framesDir + ": " + std::strerror(errno));
    }
    Machine& machine = session.Pc();
    if (options.console) {
        machine.SendStandardOutputToConsole();
    }
    for (const ScriptedKey& event : script.events) {
        machine.ScheduleKey(event.time, event.key, event.down);
    }
    session.LimitTime(options.untilSeconds);
    Recorder recorder(session, options.framesDir);
    if (!recorder.Ok()) {
        return session.FailToStart(PlatformErrorStatus, std::string("cannot create a pipe: ") + std::strerror(errno));
    }
    return session.Run(recorder, PortraitMain);
}
