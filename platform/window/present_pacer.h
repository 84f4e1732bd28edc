// When the window may put the next picture on the screen: at most one
// present per host refresh, so that no picture is replaced before the
// display has shown it, and at once when the last present is a refresh old,
// so that a key's effect is not held back.
#pragma once

#include "platform/pc/vga/frame_timing.h"

class PresentPacer {
public:
    // `verticalSync`: a present blocks until the display's next vertical
    // blank. The gap is then timed a little short of a refresh from the start
    // of the last present, so the next present catches the following blank
    // and not the one after. Without it the gap is a whole refresh: two
    // presents a refresh apart have a scan-out of the first between them.
    PresentPacer(Nanoseconds refreshPeriod, bool verticalSync);

    // How long from `now` until the next present may start: 0 once the time
    // has come, and before the first present, whatever `now` is.
    Nanoseconds WaitFrom(Nanoseconds now) const { return next_ > now ? next_ - now : 0; }
    void Presenting(Nanoseconds start);

private:
    Nanoseconds gap_;
    Nanoseconds next_;
};

// The refresh period of a display reporting `hertz` (0 when unknown: 60 Hz).
Nanoseconds RefreshPeriodOf(int hertz);
