/*
 * Works out the pointer's visibility on demand from the last movement and the fullscreen flag.
 */
#include "platform/window/idle_cursor.h"

void IdleCursor::SetFullscreen(bool fullscreen, Milliseconds now) {
    if (fullscreen_ && !fullscreen) {
        lastMoved_ = now;
    }
    fullscreen_ = fullscreen;
}

bool IdleCursor::Visible(Milliseconds now) const { return HidesIn(now).has_value(); }

std::optional<IdleCursor::Milliseconds> IdleCursor::HidesIn(Milliseconds now) const {
    const Milliseconds still = now - lastMoved_;
    // At exactly 2000 ms of stillness the result is already empty, never 0.
    if (fullscreen_ || still >= StillnessBeforeHiding) {
        return std::nullopt;
    }
    return StillnessBeforeHiding - still;
}
