// From SIGTERM to the end of a run of the terminal front end, on a
// pseudo-terminal played from here: one that reads everything, and one
// whose output is stopped (XOFF) with its buffer full, so that nothing the
// program writes is taken. There the end waits for the hand-back's bound
// (a second for the sequences that leave the terminal's screens), after
// which the terminal's modes are set back and it is left.
#include <benchmark/benchmark.h>

#include <csignal>
#include <chrono>

#include "tests/pty_terminal.h"

namespace {

using namespace std::chrono_literals;

void SigtermToEnd(benchmark::State& state) {
    const bool stalled = state.range(0) != 0;
    for (auto _ : state) {
        PtyTerminal terminal({PORTRAIT_BINARY, "--terminal"}, {"COLORTERM=truecolor"}, 160, 50);
        // The first picture, drawn once the terminal has not answered its probe.
        if (!terminal.ReadUntilContains("\x1b[2J\x1b[", 20s)) {
            state.SkipWithError("no first picture");
            return;
        }
        if (stalled) {
            terminal.StopOutput(true);
            for (int i = 0; !terminal.TakesNoMore() && i < 3000; ++i) {
                terminal.Resize(160 - i % 2, 50);  // each size the whole picture drawn again
                terminal.Idle(20ms);
            }
        }
        const auto sent = std::chrono::steady_clock::now();
        ::kill(terminal.Pid(), SIGTERM);
        const ProcessChange end = terminal.NextChange(30s);
        const auto ended = std::chrono::steady_clock::now();
        terminal.StopOutput(false);
        if (end != ProcessChange{ProcessChange::Kind::Exited, 128 + SIGTERM}) {
            state.SkipWithError("the run did not end with 143");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(ended - sent).count());
    }
}
BENCHMARK(SigtermToEnd)->ArgName("stalled")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
