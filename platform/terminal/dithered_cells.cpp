/*
 * Turns a picture into half-block cells coloured from a fixed terminal table. The constructor
 * lists the usable entries twice, in linear light for working out errors and in Lab for judging
 * nearness. Draw scales the picture to one dot per half cell, picks an entry for each dot through
 * Nearest, spreading the error or adding a pattern as the dither asks, and only then pairs the
 * dots into cells. Nearest fills its cache as colours turn up, so later pictures reuse the answers
 * of earlier ones.
 */
#include "platform/terminal/dithered_cells.h"

#include <algorithm>
#include <cmath>

#include "platform/terminal/area_scaler.h"
#include "platform/terminal/symbol_canvas.h"

namespace {

constexpr int CacheSteps = 64;
constexpr char32_t UpperHalf = U'\u2580';

// The 8 x 8 Bayer matrix, thresholds from -0.5 to 0.5.
float Threshold(int x, int y) {
    static const int Bayer[8][8] = {{0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26},
                                    {12, 44, 4, 36, 14, 46, 6, 38}, {60, 28, 52, 20, 62, 30, 54, 22},
                                    {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
                                    {15, 47, 7, 39, 13, 45, 5, 37}, {63, 31, 55, 23, 61, 29, 53, 21}};
    // The half step centres the 64 thresholds on zero: entry 0 gives -0.492 and entry 63 gives
    // +0.492, so the pattern neither brightens nor darkens the picture as a whole.
    return (static_cast<float>(Bayer[y % 8][x % 8]) + 0.5F) / 64.0F - 0.5F;
}

}  // namespace

// With the 256-colour table the first 16 entries are left out, since terminals let their users
// change those. The position in entries_ and entryLab_ is therefore the table number less first_.
DitheredCells::DitheredCells(ColourDepth depth, DitherChoice dither)
    : dither_(dither), first_(depth == ColourDepth::Table16 ? 0 : 16),
      nearest_(static_cast<std::size_t>(CacheSteps * CacheSteps * CacheSteps), -1) {
    const int end = depth == ColourDepth::Table16 ? 16 : 256;
    for (int entry = first_; entry < end; ++entry) {
        const std::uint32_t rgb = XtermTableColour(entry);
        entries_.push_back({LinearFromByte(static_cast<std::uint8_t>(rgb >> 16)),
                            LinearFromByte(static_cast<std::uint8_t>(rgb >> 8)),
                            LinearFromByte(static_cast<std::uint8_t>(rgb))});
        entryLab_.push_back(LabFromPacked(rgb));
    }
}

int DitheredCells::Nearest(Linear colour) {
    // Rounds to one of 64 levels: 0.5 becomes 0.5 x 63 + 0.5 = 32. The clamp keeps the cache index
    // in range.
    auto step = [](float value) { return std::clamp(static_cast<int>(value * (CacheSteps - 1) + 0.5F), 0, CacheSteps - 1); };
    const int r = step(colour.r), g = step(colour.g), b = step(colour.b);
    std::int16_t& known = nearest_[static_cast<std::size_t>((r * CacheSteps + g) * CacheSteps + b)];
    if (known < 0) {
        constexpr float Step = 1.0F / (CacheSteps - 1);
        // Lab is taken from the rounded level, not from the colour asked for, so the cached answer
        // does not depend on which colour came first.
        const LabColour lab = LabFromLinear(static_cast<float>(r) * Step, static_cast<float>(g) * Step,
                                            static_cast<float>(b) * Step);
        std::size_t best = 0;
        for (std::size_t i = 1; i < entryLab_.size(); ++i) {
            // The strict comparison keeps the lower entry when two are equally near.
            if (SquaredDistance(lab, entryLab_[i]) < SquaredDistance(lab, entryLab_[best])) {
                best = i;
            }
        }
        known = static_cast<std::int16_t>(best);
    }
    return known;
}

// The caller must have set columns and rows and given `cells.cells` room for all of them; each
// cell is overwritten.
void DitheredCells::Draw(const Picture& picture, CellPicture& cells) {
    const int width = cells.columns;
    const int height = 2 * cells.rows;
    AreaScaler(picture.width, picture.height, width, height).Scale(picture, {0, 0, width, height}, dots_);
    const auto at = [width](int x, int y) { return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x); };
    std::vector<Linear> light(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (std::size_t i = 0; i < light.size(); ++i) {
        light[i] = {LinearFromByte(dots_[3 * i]), LinearFromByte(dots_[3 * i + 1]), LinearFromByte(dots_[3 * i + 2])};
    }
    // The ordered pattern's reach: about one step of the table's levels.
    const float spread = first_ == 0 ? 0.5F : 0.16F;
    std::vector<int> chosen(light.size());
    for (int y = 0; y < height; ++y) {
        // Serpentine: every other row right to left, so the error does not
        // pile up along one side.
        const bool leftward = dither_ != DitherChoice::Ordered && y % 2 == 1;
        for (int i = 0; i < width; ++i) {
            const int x = leftward ? width - 1 - i : i;
            Linear wanted = light[at(x, y)];
            if (dither_ == DitherChoice::Ordered) {
                // The pattern's steps even to the eye: added in gamma 2.2.
                const float offset = spread * Threshold(x, y);
                auto shift = [offset](float value) {
                    return std::pow(std::clamp(std::pow(value, 1 / 2.2F) + offset, 0.0F, 1.0F), 2.2F);
                };
                wanted = {shift(wanted.r), shift(wanted.g), shift(wanted.b)};
            }
            // Error carried in can push a dot below black or above white. The error passed on is
            // measured from the clamped value, so what the clamp cuts off is dropped instead of
            // building up from dot to dot.
            wanted = {std::clamp(wanted.r, 0.0F, 1.0F), std::clamp(wanted.g, 0.0F, 1.0F), std::clamp(wanted.b, 0.0F, 1.0F)};
            const int entry = Nearest(wanted);
            chosen[at(x, y)] = entry;
            if (dither_ != DitherChoice::Diffusion && dither_ != DitherChoice::Automatic) {
                continue;
            }
            const Linear got = entries_[static_cast<std::size_t>(entry)];
            const Linear error{wanted.r - got.r, wanted.g - got.g, wanted.b - got.b};
            const int ahead = leftward ? -1 : 1;
            auto spill = [&](int dx, int dy, float share) {
                const int nx = x + dx, ny = y + dy;
                // Shares past the left, right or bottom edge are lost. No test against the top is
                // needed, as dy is never negative.
                if (nx >= 0 && nx < width && ny < height) {
                    Linear& target = light[at(nx, ny)];
                    target = {target.r + error.r * share, target.g + error.g * share, target.b + error.b * share};
                }
            };
            // The Floyd-Steinberg shares, which add up to 16/16. An error of 0.16 gives 0.07 to
            // the next dot and 0.03, 0.05 and 0.01 to the row below. `ahead` follows the row's
            // direction, so error reaches only dots not yet chosen.
            spill(ahead, 0, 7.0F / 16);
            spill(-ahead, 1, 3.0F / 16);
            spill(0, 1, 5.0F / 16);
            spill(ahead, 1, 1.0F / 16);
        }
    }
    for (int row = 0; row < cells.rows; ++row) {
        for (int column = 0; column < cells.columns; ++column) {
            SymbolCell& cell = cells.cells[static_cast<std::size_t>(row * cells.columns + column)];
            // Back from a position in entries_ to a table number: position 3 is colour 19 when
            // first_ is 16. Two equal halves need no glyph, so the cell becomes a space.
            const auto top = static_cast<ColourKey>(first_ + chosen[at(column, 2 * row)]);
            const auto bottom = static_cast<ColourKey>(first_ + chosen[at(column, 2 * row + 1)]);
            cell = {top == bottom ? U' ' : UpperHalf, top, bottom};
        }
    }
}
