/*
 * Spawns a child process with its standard descriptors redirected, waits for it against a time
 * limit, and reads its output back from files in a temporary folder. RunHeadless adds a script
 * file and passes the run on to RunPortrait, which builds the descriptors, spawns, and leaves the
 * waiting to WaitWithin. The remaining functions observe a process the caller has already started:
 * they poll its /proc entries or waitpid through WaitForSign until a condition holds or the limit
 * passes. A child that outlives its limit in WaitWithin or WaitForExit is killed and then reaped.
 */
#include "run_portrait.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <thread>

namespace {

// Asks `sign` every millisecond until it holds or `limit` has passed.
bool WaitForSign(const std::function<bool()>& sign, std::chrono::milliseconds limit) {
    const auto giveUp = std::chrono::steady_clock::now() + limit;
    // The sign is asked before the clock, so even a limit of zero asks once, and a sign that comes
    // during the last sleep still counts.
    while (!sign()) {
        if (std::chrono::steady_clock::now() > giveUp) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// The value of a line "Name:\tvalue" of /proc/PID/status, or empty.
std::string StatusField(pid_t pid, const std::string& name) {
    std::istringstream status(ReadFile("/proc/" + std::to_string(pid) + "/status"));
    for (std::string line; std::getline(status, line);) {
        // The colon belongs to the match, so a name that merely begins another field's name does
        // not find that field.
        if (line.rfind(name + ":", 0) == 0) {
            return line.substr(line.find_first_not_of(" \t", name.size() + 1));
        }
    }
    return {};
}

}  // namespace

std::string TestFolder(const std::string& name) {
    // The process id keeps test processes running side by side apart. Within one process, the same
    // name gives the same folder, emptied again.
    const auto folder = std::filesystem::temp_directory_path() /
                        ("portrait-test-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder.string();
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    // Copies to the end of the stream without asking for a size, which /proc files give as zero. A
    // file that cannot be opened gives an empty string.
    text << in.rdbuf();
    return text.str();
}

std::optional<int> WaitWithin(pid_t pid, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int wstatus = 0;
    while (::waitpid(pid, &wstatus, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &wstatus, 0);
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return wstatus;
}

PortraitRun RunPortrait(const std::vector<std::string>& arguments, StandardOutput output, StandardInput input,
                        std::chrono::seconds limit) {
    const std::string folder = TestFolder("run");
    const std::string outPath = folder + "/out", errPath = folder + "/err";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Closed leaves the child without a descriptor 0, while Empty lets it read and meet end of
    // file at once.
    if (input == StandardInput::Closed) {
        posix_spawn_file_actions_addclose(&actions, 0);
    } else {
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    }
    switch (output) {
        case StandardOutput::File:
            posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            break;
        case StandardOutput::Closed: posix_spawn_file_actions_addclose(&actions, 1); break;
        case StandardOutput::FullDevice:
            // Opening /dev/full succeeds, but writes to it fail with "no space left".
            posix_spawn_file_actions_addopen(&actions, 1, "/dev/full", O_WRONLY, 0);
            break;
    }
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> all{PORTRAIT_BINARY};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // The pointers lead into the strings of `all`, which must stay unchanged until the spawn.
    for (std::string& arg : all) argv.push_back(arg.data());
    argv.push_back(nullptr);
    PortraitRun run;
    pid_t pid = 0;
    if (posix_spawn(&pid, PORTRAIT_BINARY, &actions, nullptr, argv.data(), environ) == 0) {
        const std::optional<int> wstatus = WaitWithin(pid, limit);
        run.timedOut = !wstatus;
        // A death by signal and a timeout both give -1; `timedOut` tells them apart.
        run.status = wstatus && WIFEXITED(*wstatus) ? WEXITSTATUS(*wstatus) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    // Unless the output went to File, nothing created this file and `out` is empty.
    run.out = ReadFile(outPath);
    run.err = ReadFile(errPath);
    std::filesystem::remove_all(folder);
    return run;
}

PortraitRun RunHeadless(const std::string& keys, const std::vector<std::string>& arguments,
                        StandardOutput output) {
    // Not "run": RunPortrait empties that folder when it starts, and the script would go with it.
    const std::string folder = TestFolder("keys");
    const std::string script = folder + "/script.keys";
    // The temporary stream closes at the end of the statement, so the script is complete before
    // the program starts.
    std::ofstream(script) << keys;
    std::vector<std::string> all{"--headless", "--keys", script};
    all.insert(all.end(), arguments.begin(), arguments.end());
    PortraitRun run = RunPortrait(all, output);
    std::filesystem::remove_all(folder);
    return run;
}

// Whether `signal` is in the signal mask of the status line `name`.
bool InMask(pid_t pid, const std::string& name, int signal) {
    const std::string mask = StatusField(pid, name);
    // The mask is hexadecimal with signal 1 in bit 0: SIGTERM, 15, is bit 14, or 4000h.
    return !mask.empty() && ((std::stoull(mask, nullptr, 16) >> (signal - 1)) & 1) != 0;
}

bool WaitUntilHolding(pid_t pid, int signal, std::chrono::milliseconds limit) {
    return WaitForSign([&] { return InMask(pid, "SigBlk", signal); }, limit);
}

bool WaitUntilTaken(pid_t pid, int signal, std::chrono::milliseconds limit) {
    // Call this after sending the signal, since one not yet sent is not pending either. ShdPnd
    // holds signals sent to the whole process.
    return WaitForSign([&] { return !InMask(pid, "ShdPnd", signal); }, limit);
}

bool WaitUntilStopped(pid_t pid, bool stopped, std::chrono::milliseconds limit) {
    // The field reads like "T (stopped)", so its first letter decides.
    return WaitForSign([&] { return (StatusField(pid, "State").rfind('T', 0) == 0) == stopped; }, limit);
}

namespace {

// Whether a thread of `pid` waits for a FIFO's other end: the kernel names
// where it sleeps, or at least the call it is in (the one a FIFO's open
// waits in, as no other thread of the program opens anything while it runs).
bool OpeningAFifo(pid_t pid) {
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    std::error_code error;
    // With the error code, a process already gone gives an empty listing instead of an exception.
    for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
        const std::string where = ReadFile((task.path() / "wchan").string());
        std::istringstream call(ReadFile((task.path() / "syscall").string()));
        std::string number;
        // The first word is the call's number, or "running" for a thread not blocked, which
        // matches no number.
        call >> number;
        if (where == "wait_for_partner" || number == std::to_string(SYS_openat)) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool WaitUntilOpeningAFifo(pid_t pid, std::chrono::milliseconds limit) {
    return WaitForSign([&] { return OpeningAFifo(pid); }, limit);
}

int WaitForExit(pid_t pid, std::chrono::milliseconds limit) {
    int wstatus = 0;
    if (!WaitForSign([&] { return ::waitpid(pid, &wstatus, WNOHANG) == pid; }, limit)) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &wstatus, 0);
        return -2;
    }
    return WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
}
