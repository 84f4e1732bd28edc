/*
 * Spawns a program, follows it through /proc while it runs, and collects its exit status and
 * resource use when it ends. The process id ties the steps together: the constructor sets it, the
 * /proc readers and Signal use it, and Wait clears it once the process is reaped. The live figures
 * must therefore be read before Wait, and the lifetime figures after it.
 */
#include "bench/child_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <sstream>

extern char** environ;

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::string& output) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const char* to = output.empty() ? "/dev/null" : output.c_str();
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, to, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Runs after the open, so both streams share one file offset and do not overwrite each other.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    std::vector<char*> args;
    for (const std::string& arg : argv) {
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);
    if (posix_spawnp(&pid_, args[0], &actions, nullptr, args.data(), environ) != 0) {
        pid_ = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
}

ChildProcess::~ChildProcess() {
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        Wait();
    }
}

void ChildProcess::Signal(int signal) const {
    if (pid_ > 0) {
        ::kill(pid_, signal);
    }
}

int ChildProcess::Wait() {
    int status = 0;
    rusage usage{};
    if (pid_ <= 0 || ::wait4(pid_, &status, 0, &usage) != pid_) {
        return -1;
    }
    // The kernel may reuse a reaped id, so clearing it keeps Signal and the destructor from
    // hitting another process.
    pid_ = -1;
    lifetimeCpu_ = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                   static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    lifetimePeakResident_ = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kB on Linux
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

double ChildProcess::CpuSeconds() const {
    std::ifstream file("/proc/" + std::to_string(pid_) + "/stat");
    // A name may itself contain a closing parenthesis, so the last one is searched for; two
    // characters on is field 3.
    const std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The command name may hold spaces; the fields after it are plain.
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string field;
    unsigned long long user = 0;
    unsigned long long system = 0;
    // Fields 3 to 13, then utime (14) and stime (15).
    for (int i = 3; i <= 13; ++i) {
        fields >> field;
    }
    fields >> user >> system;
    return static_cast<double>(user + system) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

double ChildProcess::StatusMiB(const std::string& name) const {
    std::ifstream file("/proc/" + std::to_string(pid_) + "/status");
    std::string line;
    while (std::getline(file, line)) {
        // The colon keeps a longer field name with the same start from matching.
        if (line.rfind(name + ":", 0) == 0) {
            // stod skips the blanks and stops before the unit: 51200 kB gives 50.
            return std::stod(line.substr(name.size() + 1)) / 1024.0;
        }
    }
    return -1;
}

double ChildProcess::ResidentMiB() const { return StatusMiB("VmRSS"); }

double ChildProcess::PeakResidentMiB() const { return StatusMiB("VmHWM"); }

// Gives -1 when the program could not be started.
int RunToEnd(const std::vector<std::string>& argv, const std::string& output) {
    ChildProcess child(argv, output);
    return child.Wait();
}
