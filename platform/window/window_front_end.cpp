// The window front end: the program on the real clock on a thread of its
// own, its pictures in an SDL window, the host keyboard as the PC keyboard.
#include <SDL.h>

#include <bitset>
#include <chrono>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/front_ends.h"
#include "platform/headless/trace_writer.h"
#include "platform/pc/machine.h"
#include "platform/window/frame_queue.h"
#include "platform/window/interrupt_watch.h"
#include "platform/window/picture_window.h"
#include "platform/window/present_pacer.h"
#include "platform/window/screenshot_file.h"
#include "platform/window/sdl_key_map.h"
#include "platform/window/window_shortcuts.h"
#include "presentation/lifecycle.h"

namespace {

// About a second of the model's refreshes, each a different picture: far
// more than the program ever has waiting (its animation is three frames).
constexpr std::size_t FrameQueueCapacity = 64;

// The SDL video drivers that put a picture in front of someone, each only
// where it can work (Wayland's library complains on standard error when it
// is tried without a compositor). Left to itself SDL would fall back to an
// invisible offscreen driver.
std::string OnScreenVideoDrivers() {
    std::string drivers;
    if (std::getenv("DISPLAY") != nullptr) {
        drivers += "x11,";
    }
    if (std::getenv("WAYLAND_DISPLAY") != nullptr) {
        drivers += "wayland,";
    }
    return drivers + "KMSDRM";
}

// The trace is written from both threads: key events on the program's, frames
// when the window shows them. Each line is flushed, so a watcher sees it then.
class SharedTrace {
public:
    explicit SharedTrace(TraceWriter& writer) : writer_(writer) {}

    void Frame(const PresentedFrame& frame) {
        std::lock_guard<std::mutex> guard(mutex_);
        writer_.Frame(frame);
        writer_.Flush();
    }

    void Key(const KeyEventRecord& record) {
        std::lock_guard<std::mutex> guard(mutex_);
        writer_.Key(record);
        writer_.Flush();
    }

private:
    TraceWriter& writer_;
    std::mutex mutex_;
};

// Runs on the program's thread, inside the machine's lock: it copies the
// picture out and wakes the window's thread, nothing more.
class WindowHost final : public MachineHost {
public:
    WindowHost(FrameQueue& frames, SharedTrace& trace, Uint32 frameEvent)
        : frames_(frames), trace_(trace), frameEvent_(frameEvent) {}

    void OnFrame(const PresentedFrame& frame) override {
        frames_.Push({frame.number, frame.hash, std::make_unique<Picture>(frame.picture)});
        SDL_Event event{};
        event.type = frameEvent_;
        SDL_PushEvent(&event);
    }

    void OnKeyEvent(const KeyEventRecord& record) override { trace_.Key(record); }

private:
    FrameQueue& frames_;
    SharedTrace& trace_;
    Uint32 frameEvent_;
};

class WindowFrontEnd {
public:
    WindowFrontEnd(PictureWindow& window, Machine& machine, FrameQueue& frames, SharedTrace& trace,
                   Uint32 endedEvent)
        : window_(window), machine_(machine), frames_(frames), trace_(trace), endedEvent_(endedEvent),
          pacer_(window.Pacer()) {}

    // Shows pictures and passes keys on until the program has ended.
    void Run() {
        window_.Show(shown_);
        while (!programEnded_) {
            WaitAndHandleEvents();
            if (!frames_.Empty() && machine_.RealNow() >= pacer_.NextPresentAt()) {
                PresentNextFrame();
            } else if (redraw_) {
                window_.Redraw();
                redraw_ = false;
            }
        }
    }

private:
    // Sleeps until an event comes or the next picture may be shown. SDL
    // waits in whole milliseconds, so the last fraction is slept precisely:
    // a present that starts late pushes every later one of a run back.
    void WaitAndHandleEvents() {
        SDL_Event event;
        int got = 0;
        if (!frames_.Empty()) {
            const Nanoseconds wait = pacer_.NextPresentAt() - machine_.RealNow();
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
            got = SDL_PollEvent(&event);
        } else {
            got = SDL_WaitEvent(&event);
        }
        while (got != 0) {
            Handle(event);
            got = SDL_PollEvent(&event);
        }
    }

    void Handle(const SDL_Event& event) {
        window_.Notice(event);
        if (event.type == endedEvent_) {
            programEnded_ = true;
            return;
        }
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
    void Close() {
        if (!closing_) {
            closing_ = true;
            machine_.PressKeyNow(PcKey::Esc);
        }
    }

    void KeyDown(const SDL_KeyboardEvent& key) {
        if (closing_) {
            return;
        }
        const SDL_Scancode scancode = key.keysym.scancode;
        const WindowShortcut shortcut = ShortcutFor(scancode, key.keysym.mod);
        if (shortcut != WindowShortcut::None) {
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
            held_.set(static_cast<std::size_t>(*pcKey));
            machine_.PressKeyNow(*pcKey);
        }
    }

    void KeyUp(const SDL_KeyboardEvent& key) {
        if (closing_) {
            return;
        }
        const auto scancode = static_cast<std::size_t>(key.keysym.scancode);
        if (scancode < swallowed_.size() && swallowed_.test(scancode)) {
            swallowed_.reset(scancode);
            return;
        }
        const std::optional<PcKey> pcKey = PcKeyAt(key.keysym.scancode);
        if (pcKey && held_.test(static_cast<std::size_t>(*pcKey))) {
            held_.reset(static_cast<std::size_t>(*pcKey));
            machine_.ReleaseKeyNow(*pcKey);
        }
    }

    void WindowEvent(const SDL_WindowEvent& event) {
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

    void ReleaseHeldKeys() {
        if (closing_) {
            return;
        }
        for (int i = 0; i < PcKeyCount; ++i) {
            if (held_.test(static_cast<std::size_t>(i))) {
                machine_.ReleaseKeyNow(static_cast<PcKey>(i));
            }
        }
        held_.reset();
    }

    void Perform(WindowShortcut shortcut) {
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

    void PresentNextFrame() {
        std::optional<QueuedFrame> frame = frames_.Take();
        pacer_.Presenting(machine_.RealNow());
        shown_ = *frame->picture;
        window_.Show(shown_);
        redraw_ = false;
        trace_.Frame({frame->number, machine_.RealNow(), frame->hash, shown_});
    }

    PictureWindow& window_;
    Machine& machine_;
    FrameQueue& frames_;
    SharedTrace& trace_;
    const Uint32 endedEvent_;
    PresentPacer pacer_;
    Picture shown_;  // black until the first picture
    std::bitset<PcKeyCount> held_;
    std::bitset<SDL_NUM_SCANCODES> swallowed_;
    bool closing_ = false;
    bool redraw_ = false;
    bool programEnded_ = false;
};

int ExitStatus(const RunOutcome& outcome) {
    return outcome.ending == RunOutcome::Ending::Exited ? outcome.status : 1;
}

}  // namespace

bool OpenWindowDisplay(std::string& whyNot) {
    // Before SDL starts any thread of its own, so every thread inherits it.
    HoldInterrupts();
    // SIGINT and SIGTERM are ours (the Ctrl+Break path), not SDL's quit event.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // SDL_VIDEODRIVER, when set, still wins over this.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, OnScreenVideoDrivers().c_str());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        whyNot = std::string("tried SDL's ") + SDL_GetHint(SDL_HINT_VIDEODRIVER) + ": " + SDL_GetError();
        if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
            whyNot = "DISPLAY and WAYLAND_DISPLAY are not set; " + whyNot;
        }
        SDL_Quit();
        ReleaseInterrupts();
        return false;
    }
    return true;
}

int RunWindow(const CommandLine& options) {
    std::string error;
    if (!OpenWindowDisplay(error)) {
        std::fprintf(stderr, "portrait: cannot open a window: %s (run 'portrait --headless' without a display)\n",
                     error.c_str());
        return 1;
    }
    TraceWriter writer(options.traceFile);
    if (!writer.Ok()) {
        std::fprintf(stderr, "portrait: cannot create %s: %s\n", options.traceFile.c_str(), std::strerror(errno));
        SDL_Quit();
        return 1;
    }
    int status = 1;
    {
        PictureWindow window;
        if (!window.Open(options, error)) {
            std::fprintf(stderr, "portrait: cannot open a window: %s\n", error.c_str());
        } else {
            const Uint32 frameEvent = SDL_RegisterEvents(2);
            const Uint32 endedEvent = frameEvent + 1;
            SharedTrace trace(writer);
            FrameQueue frames(FrameQueueCapacity);
            WindowHost host(frames, trace, frameEvent);
            Machine machine(ClockKind::Real, host);
            RunOutcome outcome{};
            std::thread program([&] {
                outcome = machine.Run(PortraitMain);
                SDL_Event event{};
                event.type = endedEvent;
                SDL_PushEvent(&event);
            });
            {
                const InterruptWatch interrupts([&machine] { machine.SendBreakNow(); });
                WindowFrontEnd(window, machine, frames, trace, endedEvent).Run();
            }
            program.join();
            status = ExitStatus(outcome);
            if (frames.Dropped() > 0) {
                std::fprintf(stderr, "portrait: the display fell behind; %llu pictures were never shown\n",
                             static_cast<unsigned long long>(frames.Dropped()));
            }
        }
    }
    SDL_Quit();
    return status;
}
