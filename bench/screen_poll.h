// The window titled "Portrait" as the X server shows it, read from outside:
// what a user's eye would see, whatever the program says it presented.
#pragma once

#include <cstdint>
#include <optional>

struct _XDisplay;

class ScreenPoll {
public:
    // Connects to the display in DISPLAY; Ok() says whether it could.
    ScreenPoll();
    ~ScreenPoll();
    ScreenPoll(const ScreenPoll&) = delete;
    ScreenPoll& operator=(const ScreenPoll&) = delete;

    bool Ok() const { return display_ != nullptr; }
    // A hash of the window's pixels now, or nothing while there is no such
    // window on the screen (not yet made, or not yet mapped).
    std::optional<std::uint64_t> WindowPixels();

private:
    _XDisplay* display_ = nullptr;
    unsigned long window_ = 0;
};
