/*
 * Runs a program on a pseudo-terminal and plays the terminal's part for it. The constructor forks
 * a small shell process, which forks the program and sends first its pid, then each raw wait
 * status, down a pipe. After that Pump does the reading of both the terminal and the pipe, adding
 * to the output and to a queue of state changes. The methods that read, wait or idle call Pump in
 * a loop against a deadline, and NextChange takes changes off the queue in order.
 */
#include "pty_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Clamped at zero because poll() takes a negative timeout as a wait without end. The cast drops
// fractions: 0.9 ms left gives 0, so the callers' loops spin briefly until the deadline has
// passed.
std::chrono::milliseconds Left(Clock::time_point end) {
    return std::max(std::chrono::milliseconds(0),
                    std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()));
}

void WriteReport(int fd, const void* bytes, std::size_t length) {
    while (::write(fd, bytes, length) < 0 && errno == EINTR) {
    }
}

// The shell, in the child: leads a new session on the terminal `slave`, runs
// the program as its foreground job and reports on it. Only
// async-signal-safe calls, as after any fork in a test.
[[noreturn]] void RunShell(const char* slave, const winsize& size, char* const argv[], char* const envp[],
                           int report) {
    ::setsid();
    // Opened after setsid because TIOCSCTTY gives a terminal only to a session leader that has
    // none yet.
    const int fd = ::open(slave, O_RDWR);
    // Leaving before the pid is written closes the pipe, so the constructor reads end of file and
    // Started() stays false.
    if (fd < 0) {
        ::_exit(127);
    }
    ::ioctl(fd, TIOCSCTTY, 0);
    ::ioctl(fd, TIOCSWINSZ, &size);
    // Parent and child both call setpgid, so the program's group exists whichever of them runs
    // first.
    const pid_t program = ::fork();
    if (program == 0) {
        // Its own job, in the foreground; a background job may take the
        // terminal only with SIGTTOU ignored.
        ::setpgid(0, 0);
        // The previous action is put back after tcsetpgrp because an ignored signal stays ignored
        // across execve.
        struct sigaction ignore{}, previous{};
        ignore.sa_handler = SIG_IGN;
        ::sigaction(SIGTTOU, &ignore, &previous);
        ::tcsetpgrp(fd, ::getpid());
        ::sigaction(SIGTTOU, &previous, nullptr);
        // A fault the test makes on purpose leaves no core file behind.
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        ::dup2(fd, 0);
        ::dup2(fd, 1);
        ::dup2(fd, 2);
        // If the open itself returned 0, 1 or 2, closing it would take away a standard stream.
        if (fd > 2) {
            ::close(fd);
        }
        ::execve(argv[0], argv, envp);
        ::_exit(127);
    }
    if (program < 0) {
        ::_exit(127);
    }
    ::setpgid(program, program);
    ::close(fd);
    // This must come before any status: the constructor takes the first bytes on the pipe as the
    // pid.
    WriteReport(report, &program, sizeof program);
    // Stops and continues are reported and the loop goes on; an exit or a death by signal ends it.
    // The shell's own exit then closes the pipe's last write end, as the program's copy closed at
    // execve, and Pump sees end of file.
    for (;;) {
        int status = 0;
        if (::waitpid(program, &status, WUNTRACED | WCONTINUED) < 0) {
            if (errno == EINTR) {
                continue;
            }
            ::_exit(1);
        }
        WriteReport(report, &status, sizeof status);
        if (WIFEXITED(status) || WIFSIGNALED(status)) {
            ::_exit(0);
        }
    }
}

ProcessChange ChangeOf(int status) {
    if (WIFEXITED(status)) {
        return {ProcessChange::Kind::Exited, WEXITSTATUS(status)};
    }
    if (WIFSIGNALED(status)) {
        return {ProcessChange::Kind::Killed, WTERMSIG(status)};
    }
    if (WIFSTOPPED(status)) {
        return {ProcessChange::Kind::Stopped, WSTOPSIG(status)};
    }
    // Only a continue is left here, as the shell's waitpid asks for no other kind of change.
    return {ProcessChange::Kind::Continued, SIGCONT};
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const ProcessChange& change) {
    switch (change.kind) {
        case ProcessChange::Kind::None: return out << "no change";
        case ProcessChange::Kind::Exited: return out << "exit status " << change.code;
        case ProcessChange::Kind::Killed: return out << "killed by " << ::sigabbrev_np(change.code);
        case ProcessChange::Kind::Stopped: return out << "stopped by " << ::sigabbrev_np(change.code);
        case ProcessChange::Kind::Continued: return out << "continued";
    }
    return out;
}

std::string LineDiscipline(const termios& settings) {
    struct Flag {
        const char* name;
        tcflag_t termios::* field;
        tcflag_t bit;
    };
    // Each entry names the termios member that holds its bit, so one loop serves local, input and
    // output flags. A cleared bit puts a minus before the name: ICANON off and ECHO on begins
    // "-icanon echo".
    static constexpr Flag Flags[] = {{"icanon", &termios::c_lflag, ICANON}, {"echo", &termios::c_lflag, ECHO},
                                     {"isig", &termios::c_lflag, ISIG},     {"iexten", &termios::c_lflag, IEXTEN},
                                     {"icrnl", &termios::c_iflag, ICRNL},   {"ixon", &termios::c_iflag, IXON},
                                     {"opost", &termios::c_oflag, OPOST}};
    std::string text;
    for (const Flag& flag : Flags) {
        text += text.empty() ? "" : " ";
        text += (settings.*flag.field & flag.bit) != 0 ? "" : "-";
        text += flag.name;
    }
    return text;
}

PtyTerminal::PtyTerminal(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
                         int columns, int rows, int pixelWidth, int pixelHeight) {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    // O_NONBLOCK lets Pump read until nothing is left and lets Type notice a full terminal instead
    // of hanging. The settings are saved before the fork, so the program cannot have changed them
    // yet.
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0 ||
        ::fcntl(master_, F_SETFL, O_NONBLOCK) != 0 || ::tcgetattr(master_, &before_) != 0) {
        return;
    }
    const std::string slave = ::ptsname(master_);
    slave_ = slave;
    winsize size{};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_xpixel = static_cast<unsigned short>(pixelWidth);
    size.ws_ypixel = static_cast<unsigned short>(pixelHeight);
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) {
        return;
    }
    // Everything the child needs is prepared before fork.
    std::vector<std::string> all = arguments;
    // These pointers lead into the strings of `all`, which must stay unchanged until the fork.
    std::vector<char*> argv;
    for (std::string& argument : all) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    std::vector<std::string> variables = environment;
    std::vector<char*> envp;
    for (std::string& variable : variables) {
        envp.push_back(variable.data());
    }
    // Our own variables follow the given ones, so a lookup that takes the first match, as glibc's
    // getenv does, finds the given value when a name occurs twice.
    for (char** variable = environ; *variable != nullptr; ++variable) {
        envp.push_back(*variable);
    }
    envp.push_back(nullptr);
    shell_ = ::fork();
    if (shell_ == 0) {
        RunShell(slave.c_str(), size, argv.data(), envp.data(), report[1]);
    }
    ::close(report[1]);
    reports_ = report[0];
    pid_t program = -1;
    pollfd watched{reports_, POLLIN, 0};
    // Waits up to five seconds for the pid. On a failed fork, a timeout or end of file, pid_ keeps
    // its -1.
    if (shell_ > 0 && ::poll(&watched, 1, 5000) == 1 &&
        ::read(reports_, &program, sizeof program) == static_cast<ssize_t>(sizeof program)) {
        pid_ = program;
    }
}

PtyTerminal::~PtyTerminal() {
    // Once NextChange has handed out the program's end, the shell has reaped it and the pid may
    // belong to another process, so it is not signalled.
    if (pid_ > 0 && !ended_) {
        ::kill(pid_, SIGKILL);
    }
    // SIGKILL ends even a stopped program; the shell then reports that and exits, which lets this
    // wait return.
    if (shell_ > 0) {
        ::waitpid(shell_, nullptr, 0);
    }
    if (reports_ >= 0) {
        ::close(reports_);
    }
    if (master_ >= 0) {
        ::close(master_);
    }
}

void PtyTerminal::Pump(std::chrono::milliseconds timeout) {
    // A negative descriptor is one poll() passes over.
    pollfd watched[2] = {{hungUp_ || !reading_ ? -1 : master_, POLLIN, 0}, {reports_, POLLIN, 0}};
    // A timeout and an interrupting signal both return with nothing taken; callers keep their own
    // deadlines.
    if (::poll(watched, 2, static_cast<int>(timeout.count())) <= 0) {
        return;
    }
    // Any event leads to a read, POLLHUP included, because the hang-up is learnt from what read()
    // returns.
    if (watched[0].revents != 0) {
        char buffer[65536];
        ssize_t got;
        while ((got = ::read(master_, buffer, sizeof buffer)) > 0) {
            output_.append(buffer, static_cast<std::size_t>(got));
        }
        // EIO: every descriptor of the program's side is closed.
        hungUp_ = got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR);
    }
    if (watched[1].revents != 0) {
        char buffer[256];
        const ssize_t got = ::read(reports_, buffer, sizeof buffer);
        // A pipe at end of file would wake every later poll at once, so it is taken out of the
        // set.
        if (got <= 0) {
            ::close(reports_);
            reports_ = -1;
            return;
        }
        reportBytes_.append(buffer, static_cast<std::size_t>(got));
        int status = 0;
        // One read may bring several statuses, so bytes collect here and leave one int at a time:
        // with a 4-byte int, 8 bytes holding a stop and a continue become two changes, in that
        // order.
        while (reportBytes_.size() >= sizeof status) {
            std::memcpy(&status, reportBytes_.data(), sizeof status);
            reportBytes_.erase(0, sizeof status);
            changes_.push_back(ChangeOf(status));
        }
    }
}

bool PtyTerminal::Type(const std::string& bytes, std::chrono::milliseconds limit) {
    const auto end = Clock::now() + limit;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(master_, bytes.data() + done, bytes.size() - done);
        if (written > 0) {
            done += static_cast<std::size_t>(written);
            continue;
        }
        // The limit is looked at only when a write took nothing; while bytes go in, the loop
        // carries on.
        if ((written < 0 && errno != EAGAIN && errno != EINTR) || Clock::now() >= end) {
            return false;
        }
        // The program has not read what came before: read what it writes
        // meanwhile, so neither side waits on the other.
        pollfd room{master_, POLLOUT, 0};
        ::poll(&room, 1, 1);
        // After StopReading this takes no output, so a program blocked on its own writes can hold
        // Type up to the limit.
        Pump(std::chrono::milliseconds(0));
    }
    return true;
}

// `done` is given all output since the start, not just what is new, so text that came earlier
// satisfies it at once. After a hang-up nothing more can come, and the rest of the limit is not
// waited out.
bool PtyTerminal::ReadUntil(const std::function<bool(const std::string&)>& done, std::chrono::milliseconds limit) {
    const auto end = Clock::now() + limit;
    while (!done(output_)) {
        if (hungUp_ || Clock::now() >= end) {
            return done(output_);
        }
        Pump(Left(end));
    }
    return true;
}

bool PtyTerminal::ReadUntilContains(const std::string& text, std::chrono::milliseconds limit) {
    return ReadUntil([&](const std::string& output) { return output.find(text) != std::string::npos; }, limit);
}

void PtyTerminal::Idle(std::chrono::milliseconds time) {
    const auto end = Clock::now() + time;
    // Pump returns as soon as anything arrives, so it is called again until the time is up.
    while (Clock::now() < end) {
        Pump(Left(end));
    }
}

bool PtyTerminal::TakesNoMore() const {
    // The program's side, opened anew: holding it open would hide the hang-up.
    const int fd = ::open(slave_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    pollfd room{fd, POLLOUT, 0};
    // Zero from poll() means a write would wait at this moment; a terminal that cannot be opened
    // counts as not full.
    const bool full = fd >= 0 && ::poll(&room, 1, 0) == 0;
    ::close(fd);
    return full;
}

void PtyTerminal::Resize(int columns, int rows) const {
    // The structure puts rows before columns. The pixel size becomes 0, even if the constructor
    // was given one.
    const winsize size{static_cast<unsigned short>(rows), static_cast<unsigned short>(columns), 0, 0};
    ::ioctl(master_, TIOCSWINSZ, &size);
}

void PtyTerminal::StopOutput(bool stopped) const {
    // The stop belongs to the terminal and not to this descriptor, so it outlasts the close while
    // the program holds the terminal open.
    const int fd = ::open(slave_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    ::tcflow(fd, stopped ? TCOOFF : TCOON);
    ::close(fd);
}

termios PtyTerminal::Settings() const {
    // On Linux the master answers with the settings of the program's side, so that side need not
    // be opened.
    termios settings{};
    ::tcgetattr(master_, &settings);
    return settings;
}

ProcessChange PtyTerminal::NextChange(std::chrono::milliseconds limit) {
    const auto end = Clock::now() + limit;
    // A queued change is returned without reading. Otherwise Pump runs at least once, even with a
    // limit of zero, and so picks up a report already in the pipe.
    while (changes_.empty() && pid_ > 0) {
        Pump(Left(end));
        if (changes_.empty() && Clock::now() >= end) {
            return {};
        }
    }
    if (changes_.empty()) {
        return {};
    }
    const ProcessChange change = changes_.front();
    changes_.pop_front();
    // Reading is switched back on because after StopReading Pump would pass over the terminal and
    // never see the hang-up. The five seconds bound the wait if a process the program left behind
    // still holds the terminal open.
    if (change.Ended()) {
        ended_ = true;
        reading_ = true;
        // What it wrote before it ended is still to be read.
        ReadUntil([this](const std::string&) { return hungUp_; }, std::chrono::seconds(5));
    }
    return change;
}

// Stops and continues met on the way are taken off the queue and dropped, all within the one
// limit. Death by a signal gives -1, as a timeout does. The end can be taken only once: a second
// call waits out its limit and returns -1.
int PtyTerminal::Wait(std::chrono::milliseconds limit) {
    const auto end = Clock::now() + limit;
    for (;;) {
        const ProcessChange change = NextChange(Left(end));
        if (change.kind == ProcessChange::Kind::None || change.Ended()) {
            return change.kind == ProcessChange::Kind::Exited ? change.code : -1;
        }
    }
}
