// When the mouse pointer shows over the picture. The program has no use for
// the mouse, so the pointer only gets in the way of the picture: never shown
// in fullscreen, and in a window hidden once the mouse has been still a while.
#pragma once

#include <cstdint>
#include <optional>

class IdleCursor {
public:
    using Milliseconds = std::uint64_t;
    static constexpr Milliseconds StillnessBeforeHiding = 2000;

    // Shown, in a window, as if the mouse had just moved.
    explicit IdleCursor(Milliseconds now) : lastMoved_(now) {}

    void Moved(Milliseconds now) { lastMoved_ = now; }
    // Leaving fullscreen counts as a movement: the pointer comes back.
    void SetFullscreen(bool fullscreen, Milliseconds now);

    bool Visible(Milliseconds now) const;
    // How long after `now` Visible turns false unless the mouse moves.
    std::optional<Milliseconds> HidesIn(Milliseconds now) const;

private:
    Milliseconds lastMoved_;
    bool fullscreen_ = false;
};
