// Whether the X server is drawing a mouse pointer: the cursor image it shows
// has at least one pixel that is not fully transparent (a hidden SDL cursor
// is a blank one).
//   pointer_shown   exit status 0 shown, 1 hidden, 2 cannot tell
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include <cstdio>

int main() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "pointer_shown: cannot open the display\n");
        return 2;
    }
    XFixesCursorImage* cursor = XFixesGetCursorImage(display);
    if (cursor == nullptr) {
        std::fprintf(stderr, "pointer_shown: the server has no XFIXES cursor image\n");
        XCloseDisplay(display);
        return 2;
    }
    bool shown = false;
    for (int i = 0; i < cursor->width * cursor->height; ++i) {
        shown = shown || (cursor->pixels[i] >> 24) != 0;  // ARGB: the alpha byte
    }
    XFree(cursor);
    XCloseDisplay(display);
    return shown ? 0 : 1;
}
