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
    // FNV-1a over the rows, without the padding at their ends, eight bytes
    // a step: a byte a step took milliseconds of a 640 x 480 window, and the
    // poll saw a picture that much later.
    std::uint64_t hash = 14695981039346656037ull;
    const auto rowBytes = static_cast<std::size_t>(image->width * image->bits_per_pixel / 8);
    for (int y = 0; y < image->height; ++y) {
        const char* row = image->data + y * image->bytes_per_line;
        std::size_t x = 0;
        for (; x + sizeof(std::uint64_t) <= rowBytes; x += sizeof(std::uint64_t)) {
            std::uint64_t word = 0;
            std::memcpy(&word, row + x, sizeof word);
            hash = (hash ^ word) * 1099511628211ull;
        }
        for (; x < rowBytes; ++x) {
            hash = (hash ^ static_cast<unsigned char>(row[x])) * 1099511628211ull;
        }
    }
    XDestroyImage(image);
    return hash;
}
