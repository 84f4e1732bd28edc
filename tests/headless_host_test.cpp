// The headless front end as a host: its signals, its standard descriptors
// and the files it writes, each as the one table of exit statuses says.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "run_portrait.h"

namespace {

const std::string Banner = "Portrait 1.0 - a sepia portrait in unchained VGA, 2026";

// portrait --headless --keys - with its script still to come on a pipe, so a
// signal can be sent while it is certainly running.
class WaitingForItsScript {
public:
    WaitingForItsScript() : folder_(TestFolder("signals")) {
        int ends[2];
        EXPECT_EQ(::pipe(ends), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, ends[0], 0);
        posix_spawn_file_actions_addclose(&actions, ends[1]);
        posix_spawn_file_actions_addopen(&actions, 1, (folder_ + "/out").c_str(), O_WRONLY | O_CREAT, 0644);
        char binary[] = PORTRAIT_BINARY, headless[] = "--headless", keys[] = "--keys", dash[] = "-";
        char* argv[] = {binary, headless, keys, dash, nullptr};
        EXPECT_EQ(posix_spawn(&pid_, PORTRAIT_BINARY, &actions, nullptr, argv, environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        ::close(ends[0]);
        script_ = ends[1];
    }

    pid_t Pid() const { return pid_; }
    // Once the program holds the signals it watches: sent earlier, one
    // would find the process before main and be a death.
    void Signal(int signal) const {
        ASSERT_TRUE(WaitUntilHolding(pid_, SIGTERM, std::chrono::seconds(20))) << "the program never started";
        ::kill(pid_, signal);
    }

    // Sends the rest of the script; the exit status, or -1 for a death.
    int Finish(const std::string& keys) {
        EXPECT_EQ(::write(script_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
        CloseScript();
        return Reap(std::chrono::seconds(60));
    }
    // Waits for the end with the script still open: -2 if it did not come.
    int End() { return Reap(std::chrono::seconds(20)); }

    ~WaitingForItsScript() {
        CloseScript();
        if (!reaped_ && Reap(std::chrono::seconds(20)) == -2) {
            ADD_FAILURE() << "the program did not end when its script did";
        }
    }

    std::string Out() const { return ReadFile(folder_ + "/out"); }

private:
    int Reap(std::chrono::milliseconds limit) {
        reaped_ = true;
        return WaitForExit(pid_, limit);
    }
    void CloseScript() {
        if (script_ >= 0) {
            ::close(script_);
            script_ = -1;
        }
    }

    std::string folder_;
    pid_t pid_ = 0;
    int script_ = -1;
    bool reaped_ = false;
};

struct SignalCase {
    const char* name;
    int signal;
    int status;
};

void PrintTo(const SignalCase& signal, std::ostream* out) { *out << signal.name; }

// Every signal whose default would end the process ends the run at once, as
// SIGTERM does, though the script being read has not ended: before the
// program runs there is nothing to break, so SIGINT ends it too.
class SignalsAtStartUp : public ::testing::TestWithParam<SignalCase> {};

TEST_P(SignalsAtStartUp, EndTheRunAtOnce) {
    WaitingForItsScript run;
    run.Signal(GetParam().signal);
    EXPECT_EQ(run.End(), GetParam().status) << "-2: still waiting for its script";
    EXPECT_EQ(run.Out(), "") << "no banner";
}

INSTANTIATE_TEST_SUITE_P(Headless, SignalsAtStartUp,
                         ::testing::Values(SignalCase{"Sigint", SIGINT, 128 + SIGINT},
                                           SignalCase{"Sigterm", SIGTERM, 128 + SIGTERM},
                                           SignalCase{"Sighup", SIGHUP, 128 + SIGHUP},
                                           SignalCase{"Sigquit", SIGQUIT, 128 + SIGQUIT},
                                           SignalCase{"Sigusr1", SIGUSR1, 128 + SIGUSR1},
                                           SignalCase{"Sigusr2", SIGUSR2, 128 + SIGUSR2},
                                           SignalCase{"Sigalrm", SIGALRM, 128 + SIGALRM},
                                           SignalCase{"Sigpipe", SIGPIPE, 128 + SIGPIPE},
                                           SignalCase{"Sigxcpu", SIGXCPU, 128 + SIGXCPU},
                                           SignalCase{"Sigrtmin", SIGRTMIN, 128 + SIGRTMIN}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(HeadlessHost, AStopCarriesOnWhereItWas) {
    WaitingForItsScript run;
    run.Signal(SIGTSTP);
    ASSERT_TRUE(WaitUntilStopped(run.Pid(), true, std::chrono::seconds(20)));
    ::kill(run.Pid(), SIGCONT);
    ASSERT_TRUE(WaitUntilStopped(run.Pid(), false, std::chrono::seconds(20)));
    EXPECT_EQ(run.Finish("0.5 tap Esc\n"), 0);
    EXPECT_EQ(run.Out(), Banner + "\r\n");
}

// With no key to come, the program's wait for one lasts to the --until
// limit, every refresh of it run under the machine's lock: at the clock's
// last second that is hours. SIGTERM must end it all the same.
TEST(HeadlessHost, SigtermEndsARunWaitingForAFarLimit) {
    const std::string folder = TestFolder("far-limit");
    std::string trace = folder + "/trace";
    char binary[] = PORTRAIT_BINARY, headless[] = "--headless", until[] = "--until", limit[] = "9223372036",
         traceOption[] = "--trace";
    char* argv[] = {binary, headless, until, limit, traceOption, trace.data(), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, PORTRAIT_BINARY, nullptr, nullptr, argv, environ), 0);
    // Running: its first picture is in the trace.
    const auto givenUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (ReadFile(trace).find(" frame ") == std::string::npos && std::chrono::steady_clock::now() < givenUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_NE(ReadFile(trace).find(" frame "), std::string::npos) << "no picture within 60 s";
    ::kill(pid, SIGTERM);
    const std::optional<int> wstatus = WaitWithin(pid, std::chrono::seconds(60));
    ASSERT_TRUE(wstatus) << "still running 60 s after SIGTERM";
    EXPECT_TRUE(WIFEXITED(*wstatus) && WEXITSTATUS(*wstatus) == 128 + SIGTERM) << *wstatus;
    std::filesystem::remove_all(folder);
}

// The first ending counts: a signal that comes after the program's exit,
// while the last picture is still being recorded, changes nothing. The last
// picture's file is a FIFO, so its recording waits until the test reads it.
TEST(HeadlessHost, ASignalAfterTheExitLeavesItsStatus) {
    const std::string folder = TestFolder("signal-after-exit");
    const std::string keys = folder + "/keys";
    std::ofstream(keys) << "0.5 tap Esc\n";
    const PortraitRun first = RunPortrait({"--headless", "--keys", keys, "--frames", folder + "/first"});
    ASSERT_EQ(first.status, 0) << first.err;
    std::string last;
    for (const auto& entry : std::filesystem::directory_iterator(folder + "/first")) {
        last = std::max(last, entry.path().filename().string());
    }
    std::filesystem::create_directory(folder + "/frames");
    const std::string fifo = folder + "/frames/" + last;
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, (folder + "/out").c_str(), O_WRONLY | O_CREAT, 0644);
    std::string arguments[] = {PORTRAIT_BINARY, "--headless", "--keys", keys, "--frames", folder + "/frames"};
    char* argv[] = {arguments[0].data(), arguments[1].data(), arguments[2].data(), arguments[3].data(),
                    arguments[4].data(), arguments[5].data(), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, PORTRAIT_BINARY, &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    // The banner comes just before the exit, so the sign is the last
    // picture's recording, which waits for the FIFO's reader.
    EXPECT_TRUE(WaitUntilOpeningAFifo(pid, std::chrono::seconds(30))) << "the last picture never came";
    EXPECT_NE(ReadFile(folder + "/out").find(Banner), std::string::npos) << "the program never exited";
    ::kill(pid, SIGTERM);
    EXPECT_TRUE(WaitUntilTaken(pid, SIGTERM, std::chrono::seconds(20)));
    // Read the last picture, which lets the run finish.
    std::atomic<bool> read{false};
    std::thread reader([&] {
        ReadFile(fifo);
        read.store(true);
    });
    EXPECT_EQ(WaitForExit(pid, std::chrono::seconds(30)), 0);
    // A run that stopped before its last picture never opened the FIFO: a
    // writer of our own lets the reader end.
    while (!read.load()) {
        ::close(::open(fifo.c_str(), O_WRONLY | O_NONBLOCK));
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    reader.join();
    std::filesystem::remove_all(folder);
}

TEST(HeadlessHost, AClosedStandardOutputNeverTakesTheTraceFile) {
    const std::string folder = TestFolder("closed-stdout");
    const PortraitRun run = RunHeadless("0.2 tap Esc\n", {"--trace", folder + "/trace"}, StandardOutput::Closed);
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string trace = ReadFile(folder + "/trace");
    EXPECT_EQ(trace.find(Banner), std::string::npos) << trace.substr(0, 200);
    EXPECT_EQ(trace.rfind("0.", 0), 0u) << "the trace's first line is its own: " << trace.substr(0, 200);
}

TEST(HeadlessHost, ATraceThatCannotBeWrittenIsAPlatformError) {
    const PortraitRun run = RunHeadless("0.2 tap Esc\n", {"--trace", "/dev/full"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("cannot write /dev/full"), std::string::npos) << run.err;
}

}  // namespace
