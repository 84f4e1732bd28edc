#include "platform/terminal/tty_session.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "platform/pc/host_write.h"
#include "platform/terminal/terminal_palette.h"

namespace {

// Alternate screen, no cursor, no autowrap, and pasted text marked so that
// it is not taken for keys.
constexpr char EnterSequence[] = "\x1B[?1049h\x1B[?25l\x1B[?7l\x1B[?2004h";
constexpr char PopKeyboardFlags[] = "\x1B[<u";
// Bracketed paste off, colours reset, autowrap and cursor back, main screen.
constexpr char LeaveSequence[] = "\x1B[?2004l\x1B[0m\x1B[?7h\x1B[?25h\x1B[?1049l";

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
    std::atomic<bool> paletteSet{false};
    // What handled the faults before us (the default, or a sanitizer's).
    struct sigaction previous[FaultSignalCount] = {};
};
SavedTerminal saved;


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
    if (::tcsetattr(fd, TCSANOW, &raw) != 0) {
        error = std::string("cannot put the terminal in raw mode: ") + std::strerror(errno);
        Restore();
        PutBackFaultHandlers();
        ::close(fd);
        return nullptr;
    }
    WriteAll(fd, EnterSequence, sizeof EnterSequence - 1);
    return std::unique_ptr<TtySession>(new TtySession(fd));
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

// A terminal that takes nothing more is gone (hang-up): nothing to do.
void TtySession::Write(std::string_view bytes) const { WriteAll(fd_, bytes.data(), bytes.size()); }

void TtySession::PushKeyboardFlags(unsigned flags) const {
    const std::string push = "\x1B[>" + std::to_string(flags) + "u";
    saved.keyboardFlags = flags;
    saved.flagsPushed.store(true);
    Write(push);
}

void TtySession::ResetPaletteOnRestore() const { saved.paletteSet.store(true); }

void TtySession::Retake() const {
    if (saved.active.load()) {
        return;
    }
    saved.active.store(true);
    ::tcsetattr(fd_, TCSANOW, &saved.raw);
    WriteAll(fd_, EnterSequence, sizeof EnterSequence - 1);
    if (saved.keyboardFlags != 0) {
        PushKeyboardFlags(saved.keyboardFlags);
    }
}

void TtySession::Restore() {
    if (!saved.active.exchange(false)) {
        return;
    }
    if (saved.flagsPushed.exchange(false)) {
        WriteAll(saved.fd, PopKeyboardFlags, sizeof PopKeyboardFlags - 1);
    }
    if (saved.paletteSet.load()) {
        WriteAll(saved.fd, PaletteReset, sizeof PaletteReset - 1);
    }
    WriteAll(saved.fd, LeaveSequence, sizeof LeaveSequence - 1);
    // Flushing drops key events still unread, so none reach the shell.
    ::tcsetattr(saved.fd, TCSAFLUSH, &saved.settings);
}
