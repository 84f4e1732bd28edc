// A program the benchmarks start and watch from outside, as a user's shell
// would: its own time, CPU and memory as the kernel accounts them.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

class ChildProcess {
public:
    // Starts `argv` with standard output and error going to `output` (or
    // nowhere when it is empty), in the current folder.
    explicit ChildProcess(const std::vector<std::string>& argv, const std::string& output = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return pid_ > 0; }
    void Signal(int signal) const;
    // Waits for the end; the exit status, or 128 + the signal that ended it.
    int Wait();

    // User and system CPU time so far, all threads, in seconds
    // (/proc/PID/stat: what getrusage would say in the process).
    double CpuSeconds() const;
    // After Wait: the user and system time of its whole life, to the
    // microsecond, from the rusage the kernel hands its parent.
    double LifetimeCpuSeconds() const { return lifetimeCpu_; }
    // After Wait: its peak resident memory (ru_maxrss), in MiB.
    double LifetimePeakResidentMiB() const { return lifetimePeakResident_; }
    // Resident memory now and at its peak (/proc/PID/status), in MiB.
    double ResidentMiB() const;
    double PeakResidentMiB() const;

private:
    double StatusMiB(const std::string& field) const;

    pid_t pid_ = -1;
    double lifetimeCpu_ = 0;
    double lifetimePeakResident_ = 0;
};

// Runs `argv` to its end and returns its exit status.
int RunToEnd(const std::vector<std::string>& argv, const std::string& output = {});
