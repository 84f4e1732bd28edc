#include "platform/window/desktop_fullscreen.h"

#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <span>

namespace {

// The atoms `window`'s property `name` of `type` lists; none where it is unset.
template <typename Use>
void WithAtomList(Display* display, Window window, const char* name, Atom type, Use use) {
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    const Atom property = XInternAtom(display, name, False);
    if (XGetWindowProperty(display, window, property, 0, 1024, False, type, &actualType, &format, &count, &remaining,
                           &data) == Success &&
        data != nullptr) {
        if (actualType == type && format == 32) {
            // Xlib hands 32-bit items over as longs.
            use(std::span<const unsigned long>(reinterpret_cast<const unsigned long*>(data), count));
        }
        XFree(data);
    }
}

// An EWMH window manager names its check window on the root and lists the
// window states it supports.
bool WindowManagerDoesFullscreen(Display* display) {
    const Window root = DefaultRootWindow(display);
    bool running = false;
    WithAtomList(display, root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW,
                 [&](std::span<const unsigned long> items) { running = !items.empty() && items[0] != 0; });
    bool fullscreen = false;
    const Atom fullscreenState = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
    WithAtomList(display, root, "_NET_SUPPORTED", XA_ATOM, [&](std::span<const unsigned long> items) {
        for (const unsigned long item : items) {
            fullscreen = fullscreen || item == fullscreenState;
        }
    });
    return running && fullscreen;
}

}  // namespace
#endif

bool DesktopFullscreenHonoured(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) == SDL_FALSE) {
        return true;
    }
#if defined(SDL_VIDEO_DRIVER_X11)
    if (info.subsystem == SDL_SYSWM_X11) {
        return WindowManagerDoesFullscreen(info.info.x11.display);
    }
#endif
    // Wayland's compositor and KMS's single screen always cover the display.
    return true;
}
