// A program run on a pseudo-terminal of our own, with the test as the
// terminal: it reads everything the program writes and types for it. Lets a
// test play a terminal that tmux cannot, such as one with the progressive
// keyboard protocol.
//
// The program runs as a shell would run it: a job of its own in the
// foreground of the terminal's session, under a small shell process that
// leads the session and reports what waitpid(WUNTRACED | WCONTINUED) sees.
// So job control works as it does for a user (a stop signal stops it,
// which it would not in a process group with no parent in the session).
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <deque>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

// A change in the program's state, as its parent's waitpid reports it.
struct ProcessChange {
    enum class Kind { None, Exited, Killed, Stopped, Continued };
    Kind kind = Kind::None;  // None: nothing came in the time given
    int code = 0;            // exit status, or the signal that killed or stopped it

    bool Ended() const { return kind == Kind::Exited || kind == Kind::Killed; }
    friend bool operator==(const ProcessChange&, const ProcessChange&) = default;
};

// "exit status 0", "killed by TERM", "stopped by TSTP", ...
std::ostream& operator<<(std::ostream& out, const ProcessChange& change);

// What `stty` says of the terminal's line discipline, e.g. "icanon echo isig"
// or "-icanon -echo -isig".
std::string LineDiscipline(const termios& settings);

class PtyTerminal {
public:
    // Runs `arguments` (the program first) with the pseudo-terminal as its
    // controlling terminal and its standard input, output and error, and
    // `environment` (NAME=value) added to ours; the terminal says it is
    // `columns` x `rows` cells, and `pixelWidth` x `pixelHeight` pixels
    // (0: it does not say).
    PtyTerminal(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
                int columns, int rows, int pixelWidth = 0, int pixelHeight = 0);
    ~PtyTerminal();
    PtyTerminal(const PtyTerminal&) = delete;
    PtyTerminal& operator=(const PtyTerminal&) = delete;

    bool Started() const { return pid_ > 0; }
    pid_t Pid() const { return pid_; }
    // Writes all of `bytes`, however long the program takes to read them,
    // reading what it writes meanwhile; false if they could not all be
    // written within `limit`.
    bool Type(const std::string& bytes, std::chrono::milliseconds limit = std::chrono::seconds(30));
    // Reads until `done(everything so far)` or the time limit.
    bool ReadUntil(const std::function<bool(const std::string&)>& done, std::chrono::milliseconds limit);
    bool ReadUntilContains(const std::string& text, std::chrono::milliseconds limit);
    // Lets time pass, still reading: a terminal that stops reading stalls
    // the program's writes.
    void Idle(std::chrono::milliseconds time);
    // A terminal that stops reading (a stalled connection): nothing the
    // program writes is read until ResumeReading, or until it has ended.
    void StopReading() { reading_ = false; }
    void ResumeReading() { reading_ = true; }
    // Whether a write of the program's would wait now (the terminal's
    // buffer is full, or its output stopped).
    bool TakesNoMore() const;
    // The terminal's window takes a new size (the program hears SIGWINCH).
    void Resize(int columns, int rows) const;
    // Flow control, as a terminal's XOFF and XON do: the program's output
    // is stopped, or goes on.
    void StopOutput(bool stopped) const;
    const std::string& Output() const { return output_; }
    // The terminal's settings now, and as they were before the program ran.
    termios Settings() const;
    const termios& SettingsBefore() const { return before_; }
    // The program's next change of state, still reading; with no time
    // given, one that has already come.
    ProcessChange NextChange(std::chrono::milliseconds limit);
    // Waits for the program to end; its exit status, or -1.
    int Wait(std::chrono::milliseconds limit);

private:
    // Waits up to `timeout` for output or a report, and takes what came.
    void Pump(std::chrono::milliseconds timeout);

    int master_ = -1;
    int reports_ = -1;  // the shell's pipe: the program's pid, then wait statuses
    pid_t shell_ = -1;
    pid_t pid_ = -1;
    bool ended_ = false;
    bool hungUp_ = false;  // the program's side is closed: all its output is read
    bool reading_ = true;
    std::string slave_;
    termios before_{};
    std::string output_;
    std::string reportBytes_;
    std::deque<ProcessChange> changes_;
};
