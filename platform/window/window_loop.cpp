/*
 * Carries SDL events to the machine's keyboard and pictures to the window, at the pace the pacer
 * sets. ReadInput waits for events, hands them to Handle until the queue is empty, and then
 * redraws at most once if something set redraw_. Present keeps a copy of the picture in shown_,
 * from which lost textures are restored and screenshots are written. Once closing_ is set by
 * Close, later key events and focus losses no longer reach the machine.
 */
#include "platform/window/window_loop.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "platform/window/screenshot_file.h"
#include "platform/window/sdl_key_map.h"

// The window must already be open: Pacer asks its display and renderer, and Show uploads into its
// texture.
WindowLoop::WindowLoop(PictureWindow& window, Machine& machine)
    : window_(window), machine_(machine), wakeEvent_(SDL_RegisterEvents(1)), keys_(machine),
      pacer_(window.Pacer()) {
    window_.Show(shown_);
}

void WindowLoop::ReadInput(bool pictureWaiting) {
    SDL_Event event;
    int got = 0;
    if (pictureWaiting) {
        // SDL's timeout counts whole milliseconds. With vertical sync at 60 Hz the gap is
        // 14,583,333 ns, so a call right after a present waits at most 14 ms for an event; a call
        // that finds less than 1 ms left sleeps it out, holding input back no longer than that.
        const Nanoseconds wait = pacer_.WaitFrom(machine_.RealNow());
        const Nanoseconds millisecond = 1'000'000;
        if (wait >= millisecond) {
            got = SDL_WaitEventTimeout(&event, static_cast<int>(wait / millisecond));
        } else {
            if (wait > 0) {
                std::this_thread::sleep_for(std::chrono::nanoseconds(wait));
            }
            got = SDL_PollEvent(&event);
        }
    } else if (redraw_) {
        // A redraw is already owed, so this must not block for an event that may be long in
        // coming.
        got = SDL_PollEvent(&event);
    } else {
        got = SDL_WaitEvent(&event);
    }
    // Emptying the queue first lets a burst of resize events cost a single redraw.
    while (got != 0) {
        Handle(event);
        got = SDL_PollEvent(&event);
    }
    // A picture about to be shown draws the window anew anyway.
    if (redraw_ && !(pictureWaiting && MayPresent())) {
        window_.Redraw();
        redraw_ = false;
    }
}

bool WindowLoop::MayPresent() { return pacer_.WaitFrom(machine_.RealNow()) == 0; }

void WindowLoop::Present(std::int64_t, const Picture& picture) {
    // Taken before Show, which can block until the vertical blank: the pacer counts its gap from
    // the start of a present, so that blocking is part of the gap.
    pacer_.Presenting(machine_.RealNow());
    shown_ = picture;
    window_.Show(shown_);
    redraw_ = false;
}

// The event does nothing in Handle; its arrival is what ends a blocked SDL_WaitEvent.
void WindowLoop::Wake() {
    SDL_Event event{};
    event.type = wakeEvent_;
    SDL_PushEvent(&event);
}

void WindowLoop::Handle(const SDL_Event& event) {
    window_.Notice(event);
    switch (event.type) {
        case SDL_QUIT:
            Close();
            break;
        case SDL_KEYDOWN:
            KeyDown(event.key);
            break;
        case SDL_KEYUP:
            KeyUp(event.key);
            break;
        case SDL_WINDOWEVENT:
            WindowEvent(event.window);
            break;
        case SDL_RENDER_DEVICE_RESET:
        case SDL_RENDER_TARGETS_RESET:
            // A targets reset loses only the texture's pixels, so they are uploaded again; a
            // device reset needs a new texture first.
            window_.Restore(shown_, event.type == SDL_RENDER_DEVICE_RESET);
            break;
        default:
            break;
    }
}

// The window's close button: the program is asked to end through its
// own exit test, as if Esc were pressed, so it leaves text mode and
// writes its banner. From here on the host keyboard is not heard, lest a
// release reach the port after the Esc.
void WindowLoop::Close() {
    // SDL follows the closing of its last window with SDL_QUIT, so both events can arrive for one
    // click; Esc is pressed only once.
    if (!closing_) {
        closing_ = true;
        machine_.PressKeyNow(PcKey::Esc);
    }
}

void WindowLoop::KeyDown(const SDL_KeyboardEvent& key) {
    if (closing_) {
        return;
    }
    const SDL_Scancode scancode = key.keysym.scancode;
    const WindowShortcut shortcut = ShortcutFor(scancode, key.keysym.mod);
    if (shortcut != WindowShortcut::None) {
        // The machine never saw this key go down, so KeyUp must drop its release too. Remembering
        // the scancode makes that work even when the modifier is let go first.
        swallowed_.set(static_cast<std::size_t>(scancode));
        if (key.repeat == 0) {
            Perform(shortcut);
        }
        return;
    }
    // The keyboard model makes its own typematic repeats.
    if (key.repeat != 0) {
        return;
    }
    if (const std::optional<PcKey> pcKey = PcKeyAt(scancode)) {
        keys_.Press(*pcKey);
    }
}

void WindowLoop::KeyUp(const SDL_KeyboardEvent& key) {
    if (closing_) {
        return;
    }
    const auto scancode = static_cast<std::size_t>(key.keysym.scancode);
    if (scancode < swallowed_.size() && swallowed_.test(scancode)) {
        swallowed_.reset(scancode);
        return;
    }
    if (const std::optional<PcKey> pcKey = PcKeyAt(key.keysym.scancode)) {
        keys_.Release(*pcKey);
    }
}

void WindowLoop::WindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_CLOSE:
            Close();
            break;
        // Keys let go while another window had the keyboard would stay
        // down in the model for ever.
        case SDL_WINDOWEVENT_FOCUS_LOST:
            ReleaseHeldKeys();
            break;
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            // The new display may refresh at another rate. A fresh pacer has no last present, so
            // the next picture may go up at once.
            pacer_ = window_.Pacer();
            redraw_ = true;
            break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED:
            redraw_ = true;
            break;
        default:
            break;
    }
}

void WindowLoop::ReleaseHeldKeys() {
    if (closing_) {
        return;
    }
    keys_.ReleaseAll();
}

void WindowLoop::Perform(WindowShortcut shortcut) {
    if (shortcut == WindowShortcut::ToggleFullscreen) {
        window_.ToggleFullscreen();
        redraw_ = true;
    } else if (shortcut == WindowShortcut::Screenshot) {
        const SavedScreenshot saved = SaveScreenshot(".", shown_);
        if (saved.error.empty()) {
            std::fprintf(stderr, "portrait: screenshot saved as %s\n", saved.name.c_str());
        } else {
            std::fprintf(stderr, "portrait: screenshot not saved: %s\n", saved.error.c_str());
        }
    }
}
