#include "platform/terminal/tty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>

#include "platform/terminal/terminal_palette.h"

namespace {

// Alternate screen, no cursor, no autowrap, and pasted text marked so that
// it is not taken for keys.
constexpr char EnterSequence[] = "\x1B[?1049h\x1B[?25l\x1B[?7l\x1B[?2004h";
constexpr char PopKeyboardFlags[] = "\x1B[<u";
// Bracketed paste off, colours reset, autowrap and cursor back, main screen.
constexpr char LeaveSequence[] = "\x1B[?2004l\x1B[0m\x1B[?7h\x1B[?25h\x1B[?1049l";

// What ends a string (kitty's graphics, a sixel image) that a write left
// unfinished, so that the leave sequence is read as one; nothing otherwise.
constexpr char StringTerminator[] = "\x1B\\";
// How long the hand-back may wait for a terminal that does not read.
constexpr long RestoreLimitNanoseconds = 1'000'000'000;

constexpr int FaultSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr std::size_t FaultSignalCount = sizeof FaultSignals / sizeof FaultSignals[0];

// What Restore needs, kept where a signal handler can reach it.
struct SavedTerminal {
    int fd = -1;
    termios settings{};
    termios raw{};
    unsigned keyboardFlags = 0;  // pushed, to push again on Retake
    std::atomic<bool> active{false};
    std::atomic<bool> flagsPushed{false};
    std::atomic<bool> cut{false};  // a write stopped short: a sequence may be open
    std::atomic<bool> paletteSet{false};
    // What handled the faults before us (the default, or a sanitizer's).
    struct sigaction previous[FaultSignalCount] = {};
};
SavedTerminal saved;

long long MonotonicNanoseconds() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// All of `bytes` to the non-blocking `fd`, waiting for it to take them until
// `deadline` at most; false if it did not. Async-signal-safe.
bool WriteBefore(int fd, const char* bytes, std::size_t length, long long deadline) {
    while (length > 0) {
        const ssize_t written = ::write(fd, bytes, length);
        if (written > 0) {
            bytes += written;
            length -= static_cast<std::size_t>(written);
            continue;
        }
        if (written < 0 && errno == EINTR) {
            continue;
        }
        const long long left = deadline - MonotonicNanoseconds();
        if (written == 0 || errno != EAGAIN || left <= 0) {
            return false;
        }
        pollfd writable{fd, POLLOUT, 0};
        if (::poll(&writable, 1, static_cast<int>(left / 1'000'000) + 1) <= 0 ||
            (writable.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) {
            return false;
        }
    }
    return true;
}


void PutBackFaultHandlers() {
    for (std::size_t i = 0; i < FaultSignalCount; ++i) {
        ::sigaction(FaultSignals[i], &saved.previous[i], nullptr);
    }
}

extern "C" void RestoreThenFault(int signal) {
    TtySession::Restore();
    PutBackFaultHandlers();
    std::raise(signal);
}

}  // namespace

std::unique_ptr<TtySession> TtySession::Open(std::string& error) {
    const int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        error = std::string("cannot open the terminal /dev/tty: ") + std::strerror(errno);
        return nullptr;
    }
    termios raw{};
    if (::tcgetattr(fd, &saved.settings) != 0) {
        error = std::string("cannot read the terminal's settings: ") + std::strerror(errno);
        ::close(fd);
        return nullptr;
    }
    raw = saved.settings;
    // Every byte as it comes, no echo, no signals from keys (Ctrl+C arrives
    // as a byte and takes the machine's break path), output untouched.
    raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    raw.c_cflag = (raw.c_cflag & ~static_cast<tcflag_t>(CSIZE | PARENB)) | CS8;
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    saved.fd = fd;
    saved.raw = raw;
    saved.keyboardFlags = 0;
    saved.flagsPushed.store(false);
    saved.paletteSet.store(false);
    saved.active.store(true);
    for (std::size_t i = 0; i < FaultSignalCount; ++i) {
        struct sigaction action{};
        action.sa_handler = RestoreThenFault;
        action.sa_flags = SA_NODEFER;
        sigemptyset(&action.sa_mask);
        ::sigaction(FaultSignals[i], &action, &saved.previous[i]);
    }
    if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK) != 0 || ::tcsetattr(fd, TCSANOW, &raw) != 0) {
        error = std::string("cannot put the terminal in raw mode: ") + std::strerror(errno);
        Restore();
        PutBackFaultHandlers();
        ::close(fd);
        return nullptr;
    }
    std::unique_ptr<TtySession> session(new TtySession(fd));
    session->Write(EnterSequence);
    return session;
}

TtySession::~TtySession() {
    Restore();
    PutBackFaultHandlers();
    ::close(fd_);
}

TerminalSize TtySession::Size() const {
    winsize size{};
    if (::ioctl(fd_, TIOCGWINSZ, &size) != 0) {
        return {};
    }
    return {size.ws_col, size.ws_row};
}

CellPixels TtySession::CellSize() const {
    winsize size{};
    if (::ioctl(fd_, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) {
        return {};
    }
    return {size.ws_xpixel / size.ws_col, size.ws_ypixel / size.ws_row};
}

void TtySession::Write(std::string_view bytes) {
    if (!Pending()) {
        pending_.clear();
        sent_ = 0;
    }
    pending_.append(bytes);
    Flush();
}

void TtySession::Flush() {
    while (Pending()) {
        const ssize_t written = ::write(fd_, pending_.data() + sent_, pending_.size() - sent_);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written < 0 && errno == EAGAIN) {
            break;
        }
        if (written <= 0) {
            // A terminal that takes nothing more is gone (hang-up): nothing to do.
            pending_.clear();
            sent_ = 0;
            break;
        }
        sent_ += static_cast<std::size_t>(written);
    }
    saved.cut.store(Pending());
}

void TtySession::PushKeyboardFlags(unsigned flags) {
    const std::string push = "\x1B[>" + std::to_string(flags) + "u";
    saved.keyboardFlags = flags;
    saved.flagsPushed.store(true);
    Write(push);
}

void TtySession::ResetPaletteOnRestore() const { saved.paletteSet.store(true); }

void TtySession::Retake() {
    if (saved.active.load()) {
        return;
    }
    // What Restore dropped: a picture half-drawn before the stop is drawn anew.
    pending_.clear();
    sent_ = 0;
    saved.active.store(true);
    ::tcsetattr(fd_, TCSANOW, &saved.raw);
    Write(EnterSequence);
    if (saved.keyboardFlags != 0) {
        PushKeyboardFlags(saved.keyboardFlags);
    }
}

bool TtySession::Taken() { return saved.active.load(); }

void TtySession::Restore() {
    if (!saved.active.exchange(false)) {
        return;
    }
    const long long deadline = MonotonicNanoseconds() + RestoreLimitNanoseconds;
    bool taken = !saved.cut.exchange(false) ||
                 WriteBefore(saved.fd, StringTerminator, sizeof StringTerminator - 1, deadline);
    if (saved.flagsPushed.exchange(false) && taken) {
        taken = WriteBefore(saved.fd, PopKeyboardFlags, sizeof PopKeyboardFlags - 1, deadline);
    }
    if (saved.paletteSet.load() && taken) {
        taken = WriteBefore(saved.fd, PaletteReset, sizeof PaletteReset - 1, deadline);
    }
    if (taken) {
        WriteBefore(saved.fd, LeaveSequence, sizeof LeaveSequence - 1, deadline);
    }
    // The settings at once, not after the output has drained (a terminal
    // that does not read never drains it); key events still unread are
    // dropped, so none reach the shell.
    ::tcsetattr(saved.fd, TCSANOW, &saved.settings);
    ::tcflush(saved.fd, TCIFLUSH);
}
