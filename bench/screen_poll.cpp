#include "bench/screen_poll.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstring>

namespace {

// A window that is not mapped yet, or went away between the finding and the
// reading, is an error the poll passes over.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

// The top-level window named "Portrait", or 0.
Window FindPortrait(Display* display) {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) != 0) {
        for (unsigned i = 0; i < count && found == 0; ++i) {
            char* name = nullptr;
            if (XFetchName(display, children[i], &name) != 0 && name != nullptr) {
                found = std::strcmp(name, "Portrait") == 0 ? children[i] : 0;
                XFree(name);
            }
        }
        XFree(children);
    }
    return found;
}

}  // namespace

ScreenPoll::ScreenPoll() : display_(XOpenDisplay(nullptr)) {
    if (display_ != nullptr) {
        XSetErrorHandler(IgnoreErrors);
    }
}

ScreenPoll::~ScreenPoll() {
    if (display_ != nullptr) {
        XCloseDisplay(display_);
    }
}

std::optional<std::uint64_t> ScreenPoll::WindowPixels() {
    if (window_ == 0) {
        window_ = FindPortrait(display_);
        if (window_ == 0) {
            return std::nullopt;
        }
    }
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display_, window_, &attributes) == 0 || attributes.map_state != IsViewable) {
        return std::nullopt;
    }
    XImage* image = XGetImage(display_, window_, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (image == nullptr) {
        return std::nullopt;
    }
    // FNV-1a over the rows, without the padding at their ends.
    std::uint64_t hash = 14695981039346656037ull;
    const int rowBytes = image->width * image->bits_per_pixel / 8;
    for (int y = 0; y < image->height; ++y) {
        const auto* row = reinterpret_cast<const unsigned char*>(image->data + y * image->bytes_per_line);
        for (int x = 0; x < rowBytes; ++x) {
            hash = (hash ^ row[x]) * 1099511628211ull;
        }
    }
    XDestroyImage(image);
    return hash;
}
