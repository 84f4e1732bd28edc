// A program run on a pseudo-terminal of our own, with the test as the
// terminal: it reads everything the program writes and types for it. Lets a
// test play a terminal that tmux cannot, such as one with the progressive
// keyboard protocol.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

class PtyTerminal {
public:
    // Runs `arguments` (the program first) with the pseudo-terminal as its
    // controlling terminal and its standard input, output and error, and
    // `environment` (NAME=value) added to ours.
    PtyTerminal(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
                int columns, int rows);
    ~PtyTerminal();
    PtyTerminal(const PtyTerminal&) = delete;
    PtyTerminal& operator=(const PtyTerminal&) = delete;

    bool Started() const { return pid_ > 0; }
    void Type(const std::string& bytes) const;
    // Reads until `done(everything so far)` or the time limit.
    bool ReadUntil(const std::function<bool(const std::string&)>& done, std::chrono::milliseconds limit);
    bool ReadUntilContains(const std::string& text, std::chrono::milliseconds limit);
    // Lets time pass, still reading: a terminal that stops reading stalls
    // the program's writes.
    void Idle(std::chrono::milliseconds time);
    const std::string& Output() const { return output_; }
    // Waits for the program to end; its exit status, or -1.
    int Wait(std::chrono::milliseconds limit);

private:
    int master_ = -1;
    pid_t pid_ = -1;
    std::string output_;
};
