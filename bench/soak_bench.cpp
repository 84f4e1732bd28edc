// A soak of the headless front end: thousands of Space hold-and-release
// cycles in one run, every cycle checked from the trace (frames 1, 2, 3
// forward, then 2, 1 and the scene back, in order), and the run's peak
// resident memory as the kernel accounts it.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <vector>

#include "bench/child_process.h"
#include "bench/temporary_folder.h"
#include "bench/trace_reader.h"

namespace {

const std::string Portrait = PORTRAIT_BINARY;

constexpr double FirstPress = 1.0;
constexpr double CycleSeconds = 0.25;  // Space held 0.1 s of it, under the typematic delay
constexpr double HoldSeconds = 0.1;

// The script's last event, the Esc that ends the run.
double WriteScript(const std::filesystem::path& path, std::int64_t cycles) {
    std::ofstream script(path);
    script.precision(10);
    for (std::int64_t i = 0; i < cycles; ++i) {
        const double down = FirstPress + static_cast<double>(i) * CycleSeconds;
        script << down << " down Space\n" << down + HoldSeconds << " up Space\n";
    }
    const double esc = FirstPress + static_cast<double>(cycles) * CycleSeconds;
    script << esc << " tap Esc\n";
    return esc;
}

// Empty when every cycle showed the same six pictures: three distinct
// frames forward, the same two back, and the opening picture restored. Read
// line by line, so the benchmark itself stays small (see below).
std::string CheckCycles(const std::string& path, std::int64_t cycles) {
    std::ifstream file(path);
    std::string text;
    std::string opening;
    std::vector<std::string> first;  // the first cycle's pictures
    std::vector<std::string> cycle;  // the current one's
    std::int64_t seen = 0;
    auto endCycle = [&]() -> std::string {
        if (seen == 1) {
            first = cycle;
            if (first.size() != 6 || first[0] != first[4] || first[1] != first[3] || first[5] != opening ||
                first[0] == first[1] || first[1] == first[2] || first[0] == first[2] || first[0] == opening) {
                return "the first cycle is not frames 1, 2, 3, 2, 1 and the opening picture";
            }
        } else if (seen > 1 && cycle != first) {
            return "cycle " + std::to_string(seen) + " showed other pictures than the first";
        }
        cycle.clear();
        return {};
    };
    while (std::getline(file, text)) {
        const TraceLine line = ParseTraceLine(text);
        if (line.frame && seen == 0) {
            opening = line.hash;
        } else if (line.frame) {
            cycle.push_back(line.hash);
        } else if ((line.key == "Space" && line.action == "down") || line.key == "Esc") {
            if (std::string fault = endCycle(); !fault.empty()) {
                return fault;
            }
            if (line.key == "Esc") {
                break;
            }
            ++seen;
        }
    }
    if (seen != cycles) {
        return std::to_string(seen) + " Space presses before Esc in the trace, not " + std::to_string(cycles);
    }
    return {};
}

// VmHWM of this process, in MiB.
double OwnPeakResidentMiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::stod(line.substr(6)) / 1024.0;
        }
    }
    return -1;
}

void SpaceHoldCycles(benchmark::State& state) {
    const TemporaryFolder folder;
    const std::int64_t cycles = state.range(0);
    const std::string keys = (folder.path / "keys").string();
    const std::string trace = (folder.path / "trace").string();
    const double esc = WriteScript(keys, cycles);
    const std::string until = std::to_string(esc + 5);
    double peakMiB = 0;
    for (auto _ : state) {
        ChildProcess child({Portrait, "--headless", "--keys", keys, "--trace", trace, "--until", until});
        const int status = child.Wait();
        peakMiB = child.LifetimePeakResidentMiB();
        state.PauseTiming();
        if (status != 0) {
            state.SkipWithError(("portrait ended with status " + std::to_string(status)).c_str());
            break;
        }
        if (const std::string fault = CheckCycles(trace, cycles); !fault.empty()) {
            state.SkipWithError(fault.c_str());
            break;
        }
        state.ResumeTiming();
    }
    // Linux counts in a child's ru_maxrss the peak of the process that
    // spawned it, up to the exec: this one's own peak, reported beside it,
    // must stay below for the figure to be the program's.
    state.counters["peak_rss_MiB"] = peakMiB;
    state.counters["bench_peak_rss_MiB"] = OwnPeakResidentMiB();
    state.counters["per_cycle"] = benchmark::Counter(static_cast<double>(cycles),
                                                        benchmark::Counter::kIsIterationInvariantRate |
                                                            benchmark::Counter::kInvert);
}
BENCHMARK(SpaceHoldCycles)->Arg(1'000)->Arg(10'000)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
