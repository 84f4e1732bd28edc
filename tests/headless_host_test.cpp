// The headless front end as a host: its signals, its standard descriptors
// and the files it writes, each as the one table of exit statuses says.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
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

    void Signal(int signal) const {
        EXPECT_TRUE(WaitUntilItHandles(pid_, signal)) << "the program never took charge of signal " << signal;
        ::kill(pid_, signal);
    }
    void Continue() const {
        EXPECT_TRUE(WaitUntilStopped(pid_)) << "the program never stopped";
        ::kill(pid_, SIGCONT);
    }

    // Sends the rest of the script; the exit status, or -1 for a death.
    int Finish(const std::string& keys) {
        EXPECT_EQ(::write(script_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
        ::close(script_);
        int wstatus = 0;
        ::waitpid(pid_, &wstatus, 0);
        return WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    }

    std::string Out() const { return ReadFile(folder_ + "/out"); }

private:
    std::string folder_;
    pid_t pid_ = 0;
    int script_ = -1;
};

struct SignalCase {
    const char* name;
    int signal;
    int status;
};

void PrintTo(const SignalCase& signal, std::ostream* out) { *out << signal.name; }

class HeadlessSignals : public ::testing::TestWithParam<SignalCase> {};

TEST_P(HeadlessSignals, EndTheRunAsEveryFrontEndDoes) {
    WaitingForItsScript run;
    run.Signal(GetParam().signal);
    EXPECT_EQ(run.Finish("0.5 down Space\n1.5 up Space\n2 tap Esc\n"), GetParam().status);
    EXPECT_EQ(run.Out(), "") << "no banner";
}

INSTANTIATE_TEST_SUITE_P(Headless, HeadlessSignals,
                         ::testing::Values(
                             // Ctrl+Break: DOS reports the break at the banner's write.
                             SignalCase{"Sigint", SIGINT, 255}, SignalCase{"Sigterm", SIGTERM, 128 + SIGTERM},
                             SignalCase{"Sighup", SIGHUP, 128 + SIGHUP}, SignalCase{"Sigquit", SIGQUIT, 128 + SIGQUIT}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(HeadlessHost, AStopCarriesOnWhereItWas) {
    WaitingForItsScript run;
    run.Signal(SIGTSTP);
    run.Continue();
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
