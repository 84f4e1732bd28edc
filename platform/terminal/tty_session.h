// The controlling terminal, taken over for drawing and keys: raw input, the
// alternate screen, no cursor, no autowrap. It is given back as it was on
// every way out: Restore() or the destructor, and a fault (SIGSEGV, SIGBUS,
// SIGFPE, SIGILL, SIGABRT), which restores it before the default action.
// The other signals never interrupt a hand-over: they are held for the
// signal watch, which gives the terminal back through the front end.
//
// A terminal may stop reading (flow control, a stalled connection): nothing
// here waits for it. Writes take what the terminal takes now and keep the
// rest for Flush; the hand-back waits at most a second, then leaves it.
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
    // `bytes` after whatever is still to go, as much as the terminal takes
    // now; the rest waits for Flush.
    void Write(std::string_view bytes);
    // Writes on what is still to go, as much as the terminal takes now.
    void Flush();
    // Whether something is still to go: poll for POLLOUT, then Flush.
    bool Pending() const { return sent_ < pending_.size(); }
    // Pushes progressive keyboard flags; Restore pops them.
    void PushKeyboardFlags(unsigned flags);
    // From now on every Restore gives the terminal its own colour table
    // back: the program has set entries of it.
    void ResetPaletteOnRestore() const;
    // Safe to call more than once, and from a signal handler. What was
    // still to go is dropped.
    static void Restore();
    // Takes the terminal again after Restore, as Open left it (for a process
    // carrying on after a stop); nothing if it was not given back.
    void Retake();
    // Whether the terminal is ours: from Open or Retake until Restore.
    static bool Taken();

private:
    explicit TtySession(int fd) : fd_(fd) {}
    int fd_;
    std::string pending_;
    std::size_t sent_ = 0;  // of pending_
};
