#include "run_portrait.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

std::string TestFolder(const std::string& name) {
    const auto folder = std::filesystem::temp_directory_path() /
                        ("portrait-test-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder.string();
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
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
            posix_spawn_file_actions_addopen(&actions, 1, "/dev/full", O_WRONLY, 0);
            break;
    }
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> all{PORTRAIT_BINARY};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& arg : all) argv.push_back(arg.data());
    argv.push_back(nullptr);
    PortraitRun run;
    pid_t pid = 0;
    if (posix_spawn(&pid, PORTRAIT_BINARY, &actions, nullptr, argv.data(), environ) == 0) {
        const std::optional<int> wstatus = WaitWithin(pid, limit);
        run.timedOut = !wstatus;
        run.status = wstatus && WIFEXITED(*wstatus) ? WEXITSTATUS(*wstatus) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    run.out = ReadFile(outPath);
    run.err = ReadFile(errPath);
    std::filesystem::remove_all(folder);
    return run;
}

PortraitRun RunHeadless(const std::string& keys, const std::vector<std::string>& arguments,
                        StandardOutput output) {
    const std::string folder = TestFolder("keys");
    const std::string script = folder + "/script.keys";
    std::ofstream(script) << keys;
    std::vector<std::string> all{"--headless", "--keys", script};
    all.insert(all.end(), arguments.begin(), arguments.end());
    PortraitRun run = RunPortrait(all, output);
    std::filesystem::remove_all(folder);
    return run;
}

namespace {

// A hexadecimal signal mask line of /proc/PID/status ("SigBlk:\t...").
std::uint64_t SignalMask(const std::string& status, const std::string& field) {
    const auto at = status.find("\n" + field + ":");
    return at == std::string::npos ? 0 : std::stoull(status.substr(at + field.size() + 2), nullptr, 16);
}

// Polls the process's /proc/PID/status until `ready` holds of it.
template <typename Ready>
bool WaitForStatus(pid_t pid, std::chrono::milliseconds limit, Ready ready) {
    const auto end = std::chrono::steady_clock::now() + limit;
    do {
        if (ready(ReadFile("/proc/" + std::to_string(pid) + "/status"))) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    } while (std::chrono::steady_clock::now() < end);
    return false;
}

}  // namespace

bool WaitUntilItHandles(pid_t pid, int signal, std::chrono::milliseconds limit) {
    const std::uint64_t bit = std::uint64_t{1} << (signal - 1);
    return WaitForStatus(pid, limit, [&](const std::string& status) {
        return ((SignalMask(status, "SigBlk") | SignalMask(status, "SigCgt")) & bit) != 0;
    });
}

bool WaitUntilStopped(pid_t pid, std::chrono::milliseconds limit) {
    return WaitForStatus(pid, limit,
                         [](const std::string& status) { return status.find("\nState:\tT") != std::string::npos; });
}
