// The window as a session's host, on the host's thread: it shows each
// picture the machine completed, paced to the display, and passes the host's
// keys and the window's events on.
#pragma once

#include <SDL.h>

#include <bitset>

#include "platform/kit/held_keys.h"
#include "platform/kit/session_host.h"
#include "platform/pc/machine.h"
#include "platform/window/picture_window.h"
#include "platform/window/present_pacer.h"
#include "platform/window/window_shortcuts.h"

class WindowLoop final : public SessionHost {
public:
    // Shows black until the first picture.
    WindowLoop(PictureWindow& window, Machine& machine);

    // Sleeps until an event comes or the next picture may be shown. SDL
    // waits in whole milliseconds, so the last fraction is slept precisely:
    // a present that starts late pushes every later one of a run back.
    // A wake is an event of its own; if SDL's queue was too full to take
    // it, the events that filled it wake the loop instead.
    void ReadInput(bool pictureWaiting) override;
    bool MayPresent() override;
    void Present(std::int64_t number, const Picture& picture) override;
    void Wake() override;

private:
    void Handle(const SDL_Event& event);

    // The window's close button: the program is asked to end through its
    // own exit test, as if Esc were pressed, so it leaves text mode and
    // writes its banner. From here on the host keyboard is not heard, lest a
    // release reach the port after the Esc.
    void Close();

    void KeyDown(const SDL_KeyboardEvent& key);
    void KeyUp(const SDL_KeyboardEvent& key);
    void WindowEvent(const SDL_WindowEvent& event);
    void ReleaseHeldKeys();
    void Perform(WindowShortcut shortcut);

    PictureWindow& window_;
    Machine& machine_;
    const Uint32 wakeEvent_;
    HeldKeys keys_;
    PresentPacer pacer_;
    Picture shown_;  // black until the first picture
    std::bitset<SDL_NUM_SCANCODES> swallowed_;
    bool closing_ = false;
    bool redraw_ = false;
};
