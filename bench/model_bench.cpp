// What the model costs per frame: the animation's planar copy through the
// hardware operations, one scan-out of the whole picture, and the same
// picture composed by the beam a line at a time, as a refresh in which
// every line follows a change composes it.
#include <benchmark/benchmark.h>

#include "artwork/sheet_layout.h"
#include "artwork/sheets.h"
#include "display/planar_rect.h"
#include "display/unchained_mode.h"
#include "platform/pc/vga/beam.h"
#include "platform/pc/machine.h"
#include "platform/pc/vga/scan_out.h"

namespace {

MachineHost quiet;

void PutPlanarRectOfAFrame(benchmark::State& state) {
    Machine machine(ClockKind::Real, quiet);
    const Machine::Binding binding(machine);
    InitUnchainedMode();
    const Region& frame = Frame2Region;
    for (auto _ : state) {
        PutPlanarRect(frame.left, frame.top, frame.right, frame.bottom, 88, 113, 0, 0, SheetWidth, SheetWidth,
                      AreaOf(SheetA), DisplayMemory);
        benchmark::ClobberMemory();
    }
    const auto pixels = (frame.right - frame.left) * (frame.bottom - frame.top);
    state.counters["ns_per_pixel"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * pixels,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(PutPlanarRectOfAFrame)->Unit(benchmark::kMicrosecond);

// Mode 13h's 320 x 200 picture, or (argument 3) text mode's 720 x 400.
void ScanOutOfThePicture(benchmark::State& state) {
    auto vga = std::make_unique<VgaAdapter>();
    BiosVideoState bios;
    BiosSetVideoMode(*vga, bios, static_cast<std::uint8_t>(state.range(0)));
    auto picture = std::make_unique<Picture>();
    for (auto _ : state) {
        ScanOut(*vga, 0, *picture);
        benchmark::DoNotOptimize(picture->rgb[0]);
    }
}
BENCHMARK(ScanOutOfThePicture)->Arg(0x13)->Arg(0x03)->Unit(benchmark::kMicrosecond);

void ComposingThePictureLineByLine(benchmark::State& state) {
    auto vga = std::make_unique<VgaAdapter>();
    BiosVideoState bios;
    BiosSetVideoMode(*vga, bios, 0x13);
    const FrameClock clock;
    Beam beam(clock);
    std::int64_t frame = 0;
    for (auto _ : state) {
        for (int line = 0; line < DisplayEndLine; ++line) {
            beam.CatchUp(*vga, clock.LineStart(frame, line));
            beam.Changed(false);
        }
        benchmark::DoNotOptimize(beam.FinishFrame(*vga));
        ++frame;
    }
}
BENCHMARK(ComposingThePictureLineByLine)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
