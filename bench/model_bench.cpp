// What the model costs per frame: the animation's planar copy through the
// hardware operations, and one scan-out of the whole picture.
#include <benchmark/benchmark.h>

#include "artwork/sheet_layout.h"
#include "artwork/sheets.h"
#include "display/planar_rect.h"
#include "display/unchained_mode.h"
#include "platform/pc/machine.h"
#include "platform/pc/scan_out.h"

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

}  // namespace

BENCHMARK_MAIN();
