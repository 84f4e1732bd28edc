// A long key script through the machine on the virtual clock, as the
// headless front end runs one: scheduling its events, and the program
// running through all of them with a host that records nothing.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/pc/machine.h"
#include "presentation/lifecycle.h"

namespace {

constexpr Nanoseconds Ms = 1'000'000;
// A press and its release 5 ms apart, then the next key 5 ms later: the
// keyboard link keeps up, and every hundredth key is Space, which plays the
// animation. No key ends the program.
constexpr Nanoseconds EventSpacing = 5 * Ms;
constexpr PcKey Keys[] = {PcKey::A, PcKey::S, PcKey::D, PcKey::F, PcKey::J, PcKey::K, PcKey::L};

struct ScriptedEvent {
    Nanoseconds time;
    PcKey key;
    bool down;
};

std::vector<ScriptedEvent> Script(std::int64_t events) {
    std::vector<ScriptedEvent> script;
    script.reserve(static_cast<std::size_t>(events));
    for (std::int64_t i = 0; i < events; ++i) {
        const std::int64_t press = i / 2;
        const PcKey key = press % 100 == 99 ? PcKey::Space : Keys[static_cast<std::size_t>(press) % std::size(Keys)];
        script.push_back({Ms * 500 + i * EventSpacing, key, i % 2 == 0});
    }
    return script;
}

void Schedule(Machine& machine, const std::vector<ScriptedEvent>& script) {
    for (const ScriptedEvent& event : script) {
        machine.ScheduleKey(event.time, event.key, event.down);
    }
}

// 10,000 to 1,000,000 events, with the time per event fitted to be linear.
void ScriptSizes(benchmark::internal::Benchmark* run) {
    run->RangeMultiplier(10)->Range(10'000, 1'000'000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
}

// A script of taps all at one time, as "0.5 tap Space" on every line gives
// it: each press comes before every release already scheduled.
std::vector<ScriptedEvent> TapsAtOneTime(std::int64_t events) {
    std::vector<ScriptedEvent> script;
    script.reserve(static_cast<std::size_t>(events));
    for (std::int64_t i = 0; i < events; ++i) {
        script.push_back({Ms * (i % 2 == 0 ? 500 : 600), PcKey::Space, i % 2 == 0});
    }
    return script;
}

void ScheduleKeyScript(benchmark::State& state, std::vector<ScriptedEvent> (*make)(std::int64_t)) {
    const std::vector<ScriptedEvent> script = make(state.range(0));
    MachineHost quiet;
    for (auto _ : state) {
        state.PauseTiming();
        auto machine = std::make_unique<Machine>(ClockKind::Virtual, quiet);
        state.ResumeTiming();
        Schedule(*machine, script);
        benchmark::ClobberMemory();
        state.PauseTiming();
        machine.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetComplexityN(state.range(0));
}
BENCHMARK_CAPTURE(ScheduleKeyScript, KeysInTurn, Script)->Apply(ScriptSizes);
BENCHMARK_CAPTURE(ScheduleKeyScript, TapsAtOneTime, TapsAtOneTime)->Apply(ScriptSizes);

void RunThroughKeyScript(benchmark::State& state) {
    const std::vector<ScriptedEvent> script = Script(state.range(0));
    MachineHost quiet;
    for (auto _ : state) {
        Machine machine(ClockKind::Virtual, quiet);
        Schedule(machine, script);
        machine.SetTimeLimit(script.back().time + 1000 * Ms);
        const RunOutcome outcome = machine.Run(PortraitMain);
        if (outcome.ending != RunOutcome::Ending::TimeLimit) {
            state.SkipWithError("the program ended before the script did");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(RunThroughKeyScript)->Apply(ScriptSizes);

}  // namespace

BENCHMARK_MAIN();
