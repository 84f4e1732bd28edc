// What each picture costs the terminal front end, in every pixel mode, at
// 80 x 24, 160 x 50 and 300 x 100 cells: the time to compose the bytes and
// how many there are, for the opening picture on a fresh screen and for
// each of the animation's three frames after the one before. The pictures
// are the program's own, from a headless run. The graphics modes take a
// cell of 10 x 20 pixels.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>

#include "bench/child_process.h"
#include "platform/terminal/cell_layout.h"
#include "platform/terminal/graphics_screen.h"
#include "platform/terminal/pixel_layout.h"
#include "platform/terminal/symbol_screen.h"
#include "tests/picture_file.h"

namespace {

constexpr TerminalSize Sizes[] = {{80, 24}, {160, 50}, {300, 100}};
constexpr CellPixels Cell{10, 20};

// The opening picture, then frames 1, 2 and 3 of the animation.
const std::array<std::unique_ptr<Picture>, 4>& Pictures() {
    static const std::array<std::unique_ptr<Picture>, 4> pictures = [] {
        std::array<std::unique_ptr<Picture>, 4> read;
        char name[] = "/tmp/portrait-terminal-bench-XXXXXX";
        const std::filesystem::path folder = ::mkdtemp(name);
        const std::filesystem::path keys = folder / "keys";
        std::ofstream(keys) << "1 down Space\n2 up Space\n";
        ChildProcess run({PORTRAIT_BINARY, "--headless", "--keys", keys.string(), "--frames",
                          (folder / "frames").string(), "--until", "1.5"});
        run.Wait();
        // In order, the last four: the opening picture, frames 1 to 3. Before
        // them come the black screen the mode set leaves and any refresh that
        // caught the picture being drawn.
        std::set<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(folder / "frames")) {
            files.insert(entry.path());
        }
        if (files.size() >= read.size()) {
            auto file = std::prev(files.end(), static_cast<std::ptrdiff_t>(read.size()));
            for (std::unique_ptr<Picture>& picture : read) {
                picture = ReadPicture((file++)->string());
            }
        }
        std::filesystem::remove_all(folder);
        return read;
    }();
    return pictures;
}

enum Mode { Symbols24Bit, Symbols256, Symbols16, Kitty, Sixel };

// Brings a screen to a picture; the bytes it sends.
class Screen {
public:
    Screen(Mode mode, TerminalSize size)
        : mode_(mode),
          cells_(FitPicture(size, AspectChoice::Monitor)),
          pixels_(FitPixels(size, Cell, AspectChoice::Monitor)),
          symbols_(mode == Symbols24Bit ? ColourDepth::TrueColour
                   : mode == Symbols256 ? ColourDepth::Table256
                                        : ColourDepth::Table16),
          graphics_(mode == Kitty ? PixelMode::KittyGraphics : PixelMode::Sixels) {}

    std::string Show(const Picture& picture) {
        return mode_ == Kitty || mode_ == Sixel ? graphics_.Update(picture, pixels_) : symbols_.Update(picture, cells_);
    }

private:
    Mode mode_;
    CellLayout cells_;
    PixelLayout pixels_;
    SymbolScreen symbols_;
    GraphicsScreen graphics_;
};

// Arguments: the mode, the size (index into Sizes), the picture (0 the
// opening, 1-3 the animation's frame, drawn over the one before).
void Compose(benchmark::State& state) {
    const auto mode = static_cast<Mode>(state.range(0));
    const TerminalSize size = Sizes[state.range(1)];
    const auto step = static_cast<std::size_t>(state.range(2));
    const auto& pictures = Pictures();
    if (!pictures[step] || (step > 0 && !pictures[step - 1])) {
        state.SkipWithError("the headless run gave no pictures");
        return;
    }
    std::size_t bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto screen = std::make_unique<Screen>(mode, size);
        if (step > 0) {
            screen->Show(*pictures[step - 1]);
        }
        state.ResumeTiming();
        bytes = screen->Show(*pictures[step]).size();
        benchmark::DoNotOptimize(bytes);
        state.PauseTiming();
        screen.reset();
        state.ResumeTiming();
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(Compose)
    ->ArgNames({"mode", "size", "picture"})
    ->ArgsProduct({{Symbols24Bit, Symbols256, Symbols16, Kitty, Sixel}, {0, 1, 2}, {0, 1, 2, 3}})
    ->Unit(benchmark::kMillisecond);

// The same picture again: what a refresh with nothing new costs.
void Unchanged(benchmark::State& state) {
    const auto mode = static_cast<Mode>(state.range(0));
    Screen screen(mode, Sizes[1]);
    if (!Pictures()[0]) {
        state.SkipWithError("the headless run gave no pictures");
        return;
    }
    screen.Show(*Pictures()[0]);
    for (auto _ : state) {
        benchmark::DoNotOptimize(screen.Show(*Pictures()[0]));
    }
}
BENCHMARK(Unchanged)->ArgName("mode")->DenseRange(Symbols24Bit, Sixel)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
