// Runs the portrait binary as a user would, capturing what it writes and its
// exit status.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

struct PortraitRun {
    int status = -1;  // exit status, or -1 if it did not exit normally
    bool timedOut = false;  // still running at the limit, and killed
    std::string out;
    std::string err;
};

enum class StandardOutput { File, Closed, FullDevice };
enum class StandardInput { Empty, Closed };

// Long enough for any run a test makes under a sanitizer on a loaded machine;
// a run that hangs fails its test instead of holding up the rest.
inline constexpr std::chrono::seconds RunLimit{600};

// Writes `keys` to a script file and runs `portrait --headless --keys FILE`
// with the extra arguments.
PortraitRun RunHeadless(const std::string& keys, const std::vector<std::string>& arguments = {},
                        StandardOutput output = StandardOutput::File);
PortraitRun RunPortrait(const std::vector<std::string>& arguments, StandardOutput output = StandardOutput::File,
                        StandardInput input = StandardInput::Empty, std::chrono::seconds limit = RunLimit);

// The wait status of child `pid`, or nothing if it is still running after
// `limit` (it is then killed).
std::optional<int> WaitWithin(pid_t pid, std::chrono::seconds limit);

// A fresh folder for one test's files.
std::string TestFolder(const std::string& name);
std::string ReadFile(const std::string& path);

// Signs of a running process's state, read from /proc, each waited for up
// to `limit`; false if it did not come.
// - it holds `signal` blocked, as the program does first thing in main: a
//   signal sent after that is the program's to handle, not a death;
bool WaitUntilHolding(pid_t pid, int signal, std::chrono::milliseconds limit);
// - `signal`, sent to it, is no longer pending: the program has taken it;
bool WaitUntilTaken(pid_t pid, int signal, std::chrono::milliseconds limit);
// - it is stopped (job control), or running again.
bool WaitUntilStopped(pid_t pid, bool stopped, std::chrono::milliseconds limit);
// - one of its threads waits in open() for the other end of a FIFO.
bool WaitUntilOpeningAFifo(pid_t pid, std::chrono::milliseconds limit);
// Waits for `pid` to end: its exit status, -1 for a death, or -2 if it had
// not ended within `limit` (it is then killed).
int WaitForExit(pid_t pid, std::chrono::milliseconds limit);
