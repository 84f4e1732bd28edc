// The window front end: the program on the real clock on a thread of its
// own, its pictures in an SDL window, the host keyboard as the PC keyboard.
#include <SDL.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/front_ends.h"
#include "platform/kit/exit_status.h"
#include "platform/kit/session.h"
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

}  // namespace

bool OpenWindowDisplay(std::string& whyNot) {
    // With no session bus named, D-Bus would fork dbus-launch to start one
    // for SDL (a process at every start, and a bus daemon left running);
    // SDL does without a bus, as it does when that fails. Nothing else in
    // the process reads the environment meanwhile.
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (bus == nullptr || *bus == '\0') {
        ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
    }
    // The window takes keys by their place on the keyboard, never as text,
    // so its input method needs no compose table: without this, Xlib parses
    // the locale's (thousands of sequences, or the user's own) at every start.
    ::setenv("XCOMPOSEFILE", "/dev/null", 1);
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
    Session session(ClockKind::Real, FramePolicy::EveryPicture, options.traceFile);
    // The model's start (the mode set, the palette loaded in mid-refresh,
    // two refreshes) goes on while SDL connects and the window is made.
    session.Start(PortraitMain);
    std::string error;
    if (!OpenWindowDisplay(error)) {
        return session.FailToStart(PlatformErrorStatus, "cannot open a window: " + error +
                                                            " (run 'portrait --headless' without a display)");
    }
    int status = PlatformErrorStatus;
    {
        PictureWindow window;
        if (!window.Open(options, error)) {
            status = session.FailToStart(PlatformErrorStatus, "cannot open a window: " + error);
        } else {
            WindowLoop loop(window, session.Pc());
            status = session.Run(loop, PortraitMain);
        }
    }
    SDL_Quit();
    return status;
}
