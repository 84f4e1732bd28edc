// What one picture costs the terminal front end at 160 x 50 cells: scaling
// to half-block cells, and the bytes for the first picture, for a change the
// size of an animation frame, and for an unchanged refresh. The picture is a
// textured stand-in, so every cell differs from its neighbours as in a
// painted portrait.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "platform/terminal/cell_layout.h"
#include "platform/terminal/cell_screen.h"
#include "platform/terminal/half_block_cells.h"

namespace {

constexpr TerminalSize Size{160, 50};

std::unique_ptr<Picture> Textured(int seed) {
    auto picture = std::make_unique<Picture>();
    for (int y = 0; y < PictureHeight; ++y) {
        for (int x = 0; x < PictureWidth; ++x) {
            const double shade = 128 + 100 * std::sin(x / 7.0 + seed) * std::cos(y / 9.0);
            std::uint8_t* pixel = &picture->rgb.data()[3 * (y * PictureWidth + x)];
            pixel[0] = static_cast<std::uint8_t>(shade);
            pixel[1] = static_cast<std::uint8_t>(shade * 0.8);
            pixel[2] = static_cast<std::uint8_t>(shade * 0.6);
        }
    }
    return picture;
}

// The animation's frames cover 112 x 69 pixels at (88, 113).
std::unique_ptr<Picture> WithFrame(const Picture& base, int seed) {
    auto picture = std::make_unique<Picture>(base);
    const auto frame = Textured(seed);
    for (int y = 113; y < 182; ++y) {
        for (int x = 88; x < 200; ++x) {
            for (int c = 0; c < 3; ++c) {
                picture->rgb.data()[3 * (y * PictureWidth + x) + c] = frame->rgb.data()[3 * (y * PictureWidth + x) + c];
            }
        }
    }
    return picture;
}

void RenderCells(benchmark::State& state) {
    const auto picture = Textured(0);
    const CellLayout layout = FitPicture(Size, AspectChoice::Monitor);
    for (auto _ : state) {
        benchmark::DoNotOptimize(RenderHalfBlocks(*picture, layout.columns, layout.rows));
    }
}
BENCHMARK(RenderCells);

// Arguments: colour depth (0 24-bit, 1 256 colours), then what is drawn
// (0 the first picture, 1 an animation frame over it, 2 the same again).
void Update(benchmark::State& state) {
    const auto depth = state.range(0) == 0 ? ColourDepth::TrueColour : ColourDepth::Table256;
    const CellLayout layout = FitPicture(Size, AspectChoice::Monitor);
    const auto opening = Textured(0);
    const auto frame = WithFrame(*opening, 3);
    const CellPicture openingCells = RenderHalfBlocks(*opening, layout.columns, layout.rows);
    const CellPicture frameCells = RenderHalfBlocks(*frame, layout.columns, layout.rows);
    std::size_t bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        CellScreen screen(depth);
        if (state.range(1) >= 1) {
            screen.Update(openingCells, layout);
        }
        if (state.range(1) == 2) {
            screen.Update(frameCells, layout);
        }
        state.ResumeTiming();
        bytes = screen.Update(state.range(1) == 0 ? openingCells : frameCells, layout).size();
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(Update)->ArgsProduct({{0, 1}, {0, 1, 2}});

}  // namespace

BENCHMARK_MAIN();
