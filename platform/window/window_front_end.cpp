// The window front end: the program on the real clock on a thread of its
// own, its pictures in an SDL window, the host keyboard as the PC keyboard.
#include <SDL.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/front_ends.h"
#include "platform/kit/exit_status.h"
#include "platform/kit/frame_sink.h"
#include "platform/kit/program_runner.h"
#include "platform/kit/signal_watch.h"
#include "platform/kit/trace.h"
#include "platform/pc/machine.h"
#include "platform/window/picture_window.h"
#include "platform/window/window_loop.h"
#include "presentation/lifecycle.h"

namespace {

// The SDL video drivers that put a picture in front of someone, each only
// where it can work (Wayland's library complains on standard error when it
// is tried without a compositor). Left to itself SDL would fall back to an
// invisible offscreen driver.
std::string OnScreenVideoDrivers() {
    std::string drivers;
    if (std::getenv("DISPLAY") != nullptr) {
        drivers += "x11,";
    }
    if (std::getenv("WAYLAND_DISPLAY") != nullptr) {
        drivers += "wayland,";
    }
    return drivers + "KMSDRM";
}

// Wakes the window's loop from another thread.
void PushEvent(Uint32 type) {
    SDL_Event event{};
    event.type = type;
    SDL_PushEvent(&event);
}

}  // namespace

bool OpenWindowDisplay(std::string& whyNot) {
    // SIGINT and SIGTERM are ours (the signal watch), not SDL's quit event.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // SDL_VIDEODRIVER, when set, still wins over this.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, OnScreenVideoDrivers().c_str());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        whyNot = std::string("tried SDL's ") + SDL_GetHint(SDL_HINT_VIDEODRIVER) + ": " + SDL_GetError();
        if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
            whyNot = "DISPLAY and WAYLAND_DISPLAY are not set; " + whyNot;
        }
        SDL_Quit();
        return false;
    }
    return true;
}

int RunWindow(const CommandLine& options) {
    std::string error;
    if (!OpenWindowDisplay(error)) {
        std::fprintf(stderr, "portrait: cannot open a window: %s (run 'portrait --headless' without a display)\n",
                     error.c_str());
        return PlatformErrorStatus;
    }
    Trace trace(options.traceFile);
    if (!trace.Error().empty()) {
        std::fprintf(stderr, "portrait: %s\n", trace.Error().c_str());
        SDL_Quit();
        return PlatformErrorStatus;
    }
    int status = PlatformErrorStatus;
    int endingSignal = 0;
    {
        PictureWindow window;
        if (!window.Open(options, error)) {
            std::fprintf(stderr, "portrait: cannot open a window: %s\n", error.c_str());
        } else {
            const Uint32 frameEvent = SDL_RegisterEvents(2);
            const Uint32 endedEvent = frameEvent + 1;
            FrameSink sink(FramePolicy::EveryPicture, [&trace](const KeyEventRecord& key) { trace.Key(key); }, [frameEvent] { PushEvent(frameEvent); });
            Machine machine(ClockKind::Real, sink);
            const SignalWatch signals({.interrupt = [&machine] { machine.SendBreakNow(); },
                                       .end = [&machine](int) { machine.Stop(); }});
            RunOutcome outcome{};
            {
                ProgramRunner program(machine, PortraitMain, [endedEvent] { PushEvent(endedEvent); });
                WindowLoop(window, machine, sink.Frames(), trace, program).Run();
                outcome = program.Wait();
            }
            endingSignal = signals.EndingSignal();
            status = ExitStatusOf(outcome, endingSignal);
            if (sink.Frames().Dropped() > 0) {
                std::fprintf(stderr, "portrait: the display fell behind; %llu pictures were never shown\n",
                             static_cast<unsigned long long>(sink.Frames().Dropped()));
            }
        }
    }
    SDL_Quit();
    const std::string traceError = trace.Finish();
    if (!traceError.empty() && endingSignal == 0) {
        std::fprintf(stderr, "portrait: %s\n", traceError.c_str());
        return PlatformErrorStatus;
    }
    return status;
}
