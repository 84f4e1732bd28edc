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
// frames forward, the same two back, and the opening picture restored.
std::string CheckCycles(const std::vector<TraceLine>& trace, std::int64_t cycles) {
    std::string opening;
    std::vector<std::vector<std::string>> seen;
    for (const TraceLine& line : trace) {
        if (!line.frame && line.key == "Space" && line.action == "down") {
            seen.emplace_back();
        } else if (!line.frame && line.key == "Esc") {
            break;
        } else if (line.frame && seen.empty()) {
            opening = line.hash;
        } else if (line.frame) {
            seen.back().push_back(line.hash);
        }
    }
    if (static_cast<std::int64_t>(seen.size()) != cycles) {
        return std::to_string(seen.size()) + " Space presses in the trace, not " + std::to_string(cycles);
    }
    const std::vector<std::string>& first = seen.front();
    if (first.size() != 6 || first[0] != first[4] || first[1] != first[3] || first[5] != opening ||
        first[0] == first[1] || first[1] == first[2] || first[0] == first[2] || first[0] == opening) {
        return "the first cycle is not frames 1, 2, 3, 2, 1 and the opening picture";
    }
    for (std::size_t i = 1; i < seen.size(); ++i) {
        if (seen[i] != first) {
            return "cycle " + std::to_string(i + 1) + " showed other pictures than the first";
        }
    }
    return {};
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
        if (const std::string fault = CheckCycles(ReadTrace(trace), cycles); !fault.empty()) {
            state.SkipWithError(fault.c_str());
            break;
        }
        state.ResumeTiming();
    }
    state.counters["peak_rss_MiB"] = peakMiB;
    state.counters["ms_per_cycle"] = benchmark::Counter(static_cast<double>(cycles) * 1e-3,
                                                        benchmark::Counter::kIsIterationInvariantRate |
                                                            benchmark::Counter::kInvert);
}
BENCHMARK(SpaceHoldCycles)->Arg(1'000)->Arg(10'000)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
