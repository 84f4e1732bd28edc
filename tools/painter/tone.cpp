#include "tools/painter/tone.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "tools/painter/geometry.h"

namespace painter {

namespace {

// Entries between neighbouring tones: about one level of the card's 6-bit
// colour, a step the eye sees as one colour beside the next.
constexpr int ToneStep = 4;
constexpr int ToneCount = (DarkestSceneEntry - LightestSceneEntry) / ToneStep + 1;

// How much lighter a neighbour must be before a pixel takes the dark edge.
constexpr float EdgeContrast = 0.3f;
constexpr float EdgeDarkening = 0.8f;

// Where the light changes by less than this between neighbours, a gradient
// is smooth enough to band and gets the dither.
constexpr float SmoothGradient = 0.02f;

class Grid {
public:
    Grid(int width, int height, float fill) : width_(width), height_(height), values_(static_cast<std::size_t>(width * height), fill) {}
    float& operator()(int x, int y) { return values_[Index(x, y)]; }
    // Outside the picture a pixel repeats the nearest edge pixel.
    float At(int x, int y) const { return values_[Index(std::clamp(x, 0, width_ - 1), std::clamp(y, 0, height_ - 1))]; }

private:
    std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y * width_ + x); }
    int width_, height_;
    std::vector<float> values_;
};

constexpr std::array<std::array<int, 2>, 8> Around = {
    {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}}};

// Tone 0 is the lightest entry, ToneCount - 1 the darkest; fractional
// tones lie between two.
float ToneOf(float luminance) {
    const float level = DarkestSceneEntry - Clamp01(luminance) * (DarkestSceneEntry - LightestSceneEntry);
    return (level - LightestSceneEntry) / ToneStep;
}

}  // namespace

std::uint8_t EntryOf(float luminance) {
    return static_cast<std::uint8_t>(std::lround(LightestSceneEntry + ToneOf(luminance) * ToneStep));
}

std::vector<std::uint8_t> FinishedEntries(const PixelPicture& picture) {
    const int w = picture.width, h = picture.height;
    Grid light(w, h, 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            light(x, y) = picture.luminance[static_cast<std::size_t>(y * w + x)];
        }
    }
    // Selective outlines: a pixel beside one much lighter is on the dark
    // side of a form's edge and takes a darker line there; against a
    // lighter background a form gets none.
    Grid edged(w, h, 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            float lightest = 0;
            for (const auto& [dx, dy] : Around) {
                lightest = std::max(lightest, light.At(x + dx, y + dy));
            }
            const float here = light.At(x, y);
            edged(x, y) = lightest - here > EdgeContrast ? here * EdgeDarkening : here;
        }
    }
    // Whole tones, and the fraction left over where the gradient is smooth.
    Grid tone(w, h, 0), between(w, h, 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            float steepest = 0;
            for (const auto& [dx, dy] : Around) {
                steepest = std::max(steepest, std::abs(edged.At(x + dx, y + dy) - edged.At(x, y)));
            }
            const float exact = ToneOf(edged.At(x, y));
            const float whole = std::floor(exact);
            const float fraction = exact - whole;
            const bool dither = steepest < SmoothGradient && fraction > 0.3f && fraction < 0.7f;
            tone(x, y) = dither ? whole : std::round(exact);
            between(x, y) = dither ? 1 : 0;
        }
    }
    // A lone pixel, unlike all eight around it and lighter or darker than
    // every one of them, is noise at 1:1: it takes the middle of its four
    // nearest neighbours.
    Grid merged = tone;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float here = tone.At(x, y);
            int lighter = 0, darker = 0;
            for (const auto& [dx, dy] : Around) {
                const float other = tone.At(x + dx, y + dy);
                lighter += other < here ? 1 : 0;
                darker += other > here ? 1 : 0;
            }
            if (between.At(x, y) == 0 && (lighter == 8 || darker == 8)) {
                std::array<float, 4> sides = {tone.At(x - 1, y), tone.At(x + 1, y), tone.At(x, y - 1), tone.At(x, y + 1)};
                std::sort(sides.begin(), sides.end());
                merged(x, y) = std::round((sides[1] + sides[2]) / 2);
            }
        }
    }
    std::vector<std::uint8_t> entries(static_cast<std::size_t>(w * h));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // A checkerboard of the two tones either side, fixed to the sheet.
            const int sheetX = picture.left + x, sheetY = picture.top + y;
            const int step = between.At(x, y) != 0 && ((sheetX + sheetY) & 1) != 0 ? 1 : 0;
            const int chosen = std::clamp(static_cast<int>(merged.At(x, y)) + step, 0, ToneCount - 1);
            entries[static_cast<std::size_t>(y * w + x)] =
                static_cast<std::uint8_t>(std::min(LightestSceneEntry + chosen * ToneStep, DarkestSceneEntry));
        }
    }
    return entries;
}

}  // namespace painter
