// The window front end measured from outside, as a user meets it: start to
// the opening picture (from the trace, and on the screen itself), Space to
// frame 1 on the screen, CPU and memory while
// nothing happens. Needs an X display (tools/with_xvfb.sh gives one) and
// artwork whose frames differ from the scene for the latency. For
// comparison, the program's poll loop on our machine, sleeping as the
// machine lets it and as a naive spin.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <thread>

#include "bench/child_process.h"
#include "bench/screen_poll.h"
#include "bench/temporary_folder.h"
#include "bench/trace_reader.h"
#include "platform/pc/machine.h"

namespace {

using Clock = std::chrono::steady_clock;

const std::string Portrait = PORTRAIT_BINARY;
constexpr double IdleSeconds = 10;

std::filesystem::path WorkFolder() {
    static const TemporaryFolder folder;
    return folder.path;
}

// The pictures of the storyboard, by hash, from a headless run of the same
// keys: the opening picture, then what Space held and let go shows.
struct Storyboard {
    std::string opening;
    std::vector<std::string> animation;  // frames 1, 2, 3, 2, 1, restored
    // Where in its refresh the beam has drawn frame 1's last changed line:
    // the headless trace stamps each picture with that time.
    double frame1DrawnInRefresh = 0;
};

const Storyboard& HeadlessStoryboard() {
    static const Storyboard storyboard = [] {
        const std::filesystem::path keys = WorkFolder() / "keys";
        const std::filesystem::path trace = WorkFolder() / "headless.trace";
        std::ofstream(keys) << "1 down Space\n2 up Space\n3 tap Esc\n";
        RunToEnd({Portrait, "--headless", "--keys", keys.string(), "--trace", trace.string()});
        Storyboard result;
        for (const TraceLine& line : ReadTrace(trace.string())) {
            if (line.frame && line.seconds < 1) {
                result.opening = line.hash;
            } else if (line.frame && line.seconds < 3) {
                if (result.animation.empty()) {
                    result.frame1DrawnInRefresh =
                        line.seconds - static_cast<double>(LineStart(line.number, 0)) / 1e9;
                }
                result.animation.push_back(line.hash);
            }
        }
        return result;
    }();
    return storyboard;
}

bool WaitFor(const std::function<bool()>& condition, double seconds = 5) {
    const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    while (!condition()) {
        if (Clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

bool HasFrame(const std::vector<TraceLine>& trace, const std::string& hash, std::size_t from = 0) {
    for (std::size_t i = from; i < trace.size(); ++i) {
        if (trace[i].frame && trace[i].hash == hash) {
            return true;
        }
    }
    return false;
}

bool NeedsDisplay(benchmark::State& state) {
    if (std::getenv("DISPLAY") == nullptr) {
        state.SkipWithError("needs an X display: run it under tools/with_xvfb.sh");
        return false;
    }
    return true;
}

std::vector<std::string> WindowCommand(const std::string& trace) {
    std::filesystem::remove(trace);
    return {Portrait, "--window", "--scale", "2", "--trace", trace};
}

// portrait in a window at scale 2, writing its trace.
struct WindowRun {
    std::string trace = (WorkFolder() / "window.trace").string();
    ChildProcess child{WindowCommand(trace)};

    WindowRun() = default;
    WindowRun(const WindowRun&) = delete;
    WindowRun& operator=(const WindowRun&) = delete;
    ~WindowRun() {
        child.Signal(SIGTERM);
        child.Wait();
    }
    bool ShowsOpening() {
        return WaitFor([&] { return HasFrame(ReadTrace(trace), HeadlessStoryboard().opening); });
    }
};

void BM_StartToOpeningPicture(benchmark::State& state) {
    if (!NeedsDisplay(state)) {
        return;
    }
    HeadlessStoryboard();
    for (auto _ : state) {
        const auto start = Clock::now();
        WindowRun run;
        if (!run.ShowsOpening()) {
            state.SkipWithError("the opening picture was not presented within 5 s");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        run.child.Signal(SIGTERM);
        run.child.Wait();
        // Against the idle benchmark's: what the idle seconds added.
        state.counters["whole_run_cpu_ms"] = run.child.LifetimeCpuSeconds() * 1e3;
    }
}

// From the start of the process to the first correct picture on the screen,
// read off the X server: the window's pixels are read until they have
// stayed the same for a second, and the first read equal to that settled
// picture (the opening picture) is the time. Between reads the poll leaves
// the server a millisecond to itself: read back to back, the reads (each a
// copy of the whole window) held up the program's own requests, and made
// its start look 10-20 ms longer than it is. Beside it,
// from the trace, when the model completed that picture on its own clock,
// which starts with the machine.
void BM_StartToOpeningOnScreen(benchmark::State& state) {
    if (!NeedsDisplay(state)) {
        return;
    }
    HeadlessStoryboard();
    for (auto _ : state) {
        // Its own connection each time, which knows no window of a run before.
        ScreenPoll screen;
        if (!screen.Ok()) {
            state.SkipWithError("cannot connect to the X display");
            return;
        }
        const auto start = Clock::now();
        WindowRun run;
        struct Seen {
            Clock::time_point at;
            std::uint64_t pixels;
        };
        std::vector<Seen> seen;
        while (Clock::now() - start < std::chrono::seconds(10) &&
               (seen.empty() || Clock::now() - seen.back().at < std::chrono::seconds(1))) {
            const std::optional<std::uint64_t> pixels = screen.WindowPixels();
            if (pixels && (seen.empty() || seen.back().pixels != *pixels)) {
                seen.push_back({Clock::now(), *pixels});
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (seen.empty() || !run.ShowsOpening()) {
            state.SkipWithError("the window never showed the opening picture");
            return;
        }
        // The first read of what the window settled on.
        const auto first = std::find_if(seen.begin(), seen.end(),
                                         [&](const Seen& s) { return s.pixels == seen.back().pixels; });
        state.SetIterationTime(std::chrono::duration<double>(first->at - start).count());
        for (const TraceLine& line : ReadTrace(run.trace)) {
            if (line.frame && line.hash == HeadlessStoryboard().opening) {
                state.counters["model_opening_ms"] =
                    static_cast<double>(LineStart(line.number, DisplayEndLine)) / 1e6;
                break;
            }
        }
        state.counters["screen_changes"] = static_cast<double>(seen.size());
    }
}

void BM_SpaceToFrame1OnScreen(benchmark::State& state) {
    if (!NeedsDisplay(state)) {
        return;
    }
    const Storyboard& storyboard = HeadlessStoryboard();
    if (storyboard.animation.size() != 6) {
        state.SkipWithError("the artwork shows no animation: Space's effect cannot be seen");
        return;
    }
    // Spread over a frame of the model, since the program waits for a retrace.
    static unsigned phase = 1;
    for (auto _ : state) {
        WindowRun run;
        if (!run.ShowsOpening() ||
            RunToEnd({"xdotool", "search", "--sync", "--name", "^Portrait$", "windowfocus", "--sync"}) != 0) {
            state.SkipWithError("no window showing the opening picture");
            return;
        }
        phase = phase * 1103515245u + 12345u;
        std::this_thread::sleep_for(std::chrono::microseconds(100'000 + (phase >> 8) % 14'268));
        const std::size_t before = ReadTrace(run.trace).size();
        RunToEnd({"xdotool", "keydown", "space"});
        const bool held = WaitFor([&] { return HasFrame(ReadTrace(run.trace), storyboard.animation[2], before); });
        RunToEnd({"xdotool", "keyup", "space"});
        const bool restored =
            held && WaitFor([&] { return HasFrame(ReadTrace(run.trace), storyboard.animation[5], before); });
        if (!restored) {
            state.SkipWithError("the animation did not play through in the window");
            return;
        }
        // From the trace: the Space press, then every picture shown after it.
        const std::vector<TraceLine> trace = ReadTrace(run.trace);
        double pressed = -1;
        std::vector<const TraceLine*> shown;
        for (std::size_t i = before; i < trace.size(); ++i) {
            if (!trace[i].frame && trace[i].key == "Space" && trace[i].action == "down" && pressed < 0) {
                pressed = trace[i].seconds;
            } else if (trace[i].frame && pressed >= 0) {
                shown.push_back(&trace[i]);
            }
        }
        double latestLag = 0;
        std::size_t inOrder = 0;
        for (std::size_t i = 0; i < shown.size() && i < storyboard.animation.size(); ++i) {
            inOrder += shown[i]->hash == storyboard.animation[i] ? 1u : 0u;
            const double completed = static_cast<double>(LineStart(shown[i]->number, DisplayEndLine)) / 1e9;
            latestLag = std::max(latestLag, shown[i]->seconds - completed);
        }
        if (shown.empty()) {
            state.SkipWithError("no frame after the Space press in the trace");
            return;
        }
        state.SetIterationTime(shown.front()->seconds - pressed);
        // On screen after the beam had drawn it: the front end's and the
        // machine's share of the time, beyond what the program and the beam take.
        const double drawn =
            static_cast<double>(LineStart(shown.front()->number, 0)) / 1e9 + storyboard.frame1DrawnInRefresh;
        state.counters["frame1_after_beam_ms"] = (shown.front()->seconds - drawn) * 1e3;
        state.counters["frames_shown"] = static_cast<double>(shown.size());
        state.counters["frames_in_order"] = static_cast<double>(inOrder);
        // Shown minus completed by the model: at most the wait for the next
        // host refresh plus one refresh (16.7 ms each at 60 Hz).
        state.counters["latest_lag_ms"] = latestLag * 1e3;
    }
}

void BM_IdleCpuAndMemory(benchmark::State& state) {
    if (!NeedsDisplay(state)) {
        return;
    }
    HeadlessStoryboard();
    for (auto _ : state) {
        WindowRun run;
        if (!run.ShowsOpening()) {
            state.SkipWithError("the opening picture was not presented within 5 s");
            return;
        }
        const double before = run.child.CpuSeconds();
        std::this_thread::sleep_for(std::chrono::duration<double>(IdleSeconds));
        const double used = run.child.CpuSeconds() - before;
        state.SetIterationTime(IdleSeconds);
        // In clock ticks: over 10 s one tick is 0.1 % of a core.
        state.counters["cpu_percent_of_a_core"] = used / IdleSeconds * 100;
        state.counters["resident_mib"] = run.child.ResidentMiB();
        state.counters["peak_resident_mib"] = run.child.PeakResidentMiB();
        run.child.Signal(SIGTERM);
        run.child.Wait();
        // Start, idle and exit together, to the microsecond: a bound on the
        // idle cost finer than the ticks.
        state.counters["whole_run_cpu_ms"] = run.child.LifetimeCpuSeconds() * 1e3;
    }
}

// The program's poll loop as our machine runs it, stopped after a second.
double ThreadCpuSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_THREAD, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

std::uint64_t reads = 0;

// Both loops run in mode 13h, as the program's does: at power-on the machine
// is in text mode, whose blinking cursor has the beam compose the screen.
[[noreturn]] void PollScanByte() {
    Machine::Bound().SetVideoMode(0x13);
    for (;;) {
        Machine::Bound().ReadScanByte();
        ++reads;
    }
}

// The same loop on a port that never lets the program wait: what a model
// without the machine's sleep would cost.
[[noreturn]] void SpinOnPort60() {
    Machine::Bound().SetVideoMode(0x13);
    for (;;) {
        Machine::Bound().ReadPort8(0x60);
        ++reads;
    }
}

void PollForASecond(benchmark::State& state, void (*loop)()) {
    for (auto _ : state) {
        MachineHost host;
        Machine machine(ClockKind::Real, host);
        reads = 0;
        std::thread stopper([&machine] {
            std::this_thread::sleep_for(std::chrono::seconds(1));
            machine.Stop();
        });
        const double cpuBefore = ThreadCpuSeconds();
        const auto start = Clock::now();
        machine.Run(loop);
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        const double cpu = ThreadCpuSeconds() - cpuBefore;
        stopper.join();
        state.SetIterationTime(wall);
        state.counters["cpu_percent_of_a_core"] = cpu / wall * 100;
        state.counters["reads_per_second"] = static_cast<double>(reads) / wall;
    }
}

void BM_PollLoopSleepingMachine(benchmark::State& state) { PollForASecond(state, PollScanByte); }
void BM_PollLoopNaiveSpin(benchmark::State& state) { PollForASecond(state, SpinOnPort60); }

}  // namespace

BENCHMARK(BM_StartToOpeningPicture)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(20);
BENCHMARK(BM_StartToOpeningOnScreen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(20);
BENCHMARK(BM_SpaceToFrame1OnScreen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(30);
BENCHMARK(BM_IdleCpuAndMemory)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(3);
BENCHMARK(BM_PollLoopSleepingMachine)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(3);
BENCHMARK(BM_PollLoopNaiveSpin)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(3);

BENCHMARK_MAIN();
