// The window's loop on the host's thread: it shows each picture the machine
// completed, paced to the display, and passes the host's keys on, until the
// program has ended.
#pragma once

#include <SDL.h>

#include <bitset>

#include "platform/kit/frame_queue.h"
#include "platform/kit/held_keys.h"
#include "platform/kit/program_runner.h"
#include "platform/kit/trace.h"
#include "platform/pc/machine.h"
#include "platform/window/picture_window.h"
#include "platform/window/present_pacer.h"
#include "platform/window/window_shortcuts.h"

class WindowLoop {
public:
    // Frames come from `frames`, each traced as it reaches the screen.
    WindowLoop(PictureWindow& window, Machine& machine, FrameQueue& frames, Trace& trace,
               const ProgramRunner& program);

    // Shows pictures and passes keys on until the program has ended. The
    // end is read off the runner after every wake: the event that says so
    // only wakes the loop, and if the queue was too full to take it, the
    // events that filled it wake the loop instead.
    void Run();

private:
    // Sleeps until an event comes or the next picture may be shown. SDL
    // waits in whole milliseconds, so the last fraction is slept precisely:
    // a present that starts late pushes every later one of a run back.
    void WaitAndHandleEvents();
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
    void PresentNextFrame();

    PictureWindow& window_;
    Machine& machine_;
    FrameQueue& frames_;
    Trace& trace_;
    const ProgramRunner& program_;
    HeldKeys keys_;
    PresentPacer pacer_;
    Picture shown_;  // black until the first picture
    std::bitset<SDL_NUM_SCANCODES> swallowed_;
    bool closing_ = false;
    bool redraw_ = false;
};
