// The controlling terminal, taken over for drawing and keys: raw input, the
// alternate screen, no cursor, no autowrap. It is given back as it was on
// every way out: Restore() or the destructor, and a fault (SIGSEGV, SIGBUS,
// SIGFPE, SIGILL, SIGABRT), which restores it before the default action.
// The other signals never interrupt a hand-over: they are held for the
// signal watch, which gives the terminal back through the front end.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/terminal/cell_layout.h"
#include "platform/terminal/pixel_layout.h"

class TtySession {
public:
    // Opens /dev/tty; on failure says why in `error`.
    static std::unique_ptr<TtySession> Open(std::string& error);
    ~TtySession();
    TtySession(const TtySession&) = delete;
    TtySession& operator=(const TtySession&) = delete;

    int Fd() const { return fd_; }
    TerminalSize Size() const;
    // One cell's size in pixels, as the terminal reports its window; zero
    // when it does not.
    CellPixels CellSize() const;
    // All of `bytes`, in one write unless the terminal takes less.
    void Write(std::string_view bytes) const;
    // Pushes progressive keyboard flags; Restore pops them.
    void PushKeyboardFlags(unsigned flags) const;
    // From now on every Restore gives the terminal its own colour table
    // back: the program has set entries of it.
    void ResetPaletteOnRestore() const;
    // Safe to call more than once, and from a signal handler.
    static void Restore();
    // Takes the terminal again after Restore, as Open left it (for a process
    // carrying on after a stop); nothing if it was not given back.
    void Retake() const;

private:
    explicit TtySession(int fd) : fd_(fd) {}
    int fd_;
};
