#include "tools/drawn_icon.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Each part of the head, and the sepia ramp entry it takes lit and in
// shadow (a lower entry is lighter). The window is on the left.
enum Part : std::uint8_t { Wall, Coat, Cap, Face, Nose, Beard, Eye, PartCount };

struct Tone {
    float lit, shaded;
};
constexpr std::array<Tone, PartCount> Tones = {{
    {112, 150},  // the wall, lit from the window on the left
    {180, 196},  // the dark coat
    {164, 190},  // the cap, its crown catching the light on the left
    {84, 124},   // the face
    {132, 160},  // the shadowed side of the nose
    {36, 56},    // the white beard
    {196, 196},  // the eyes in their sockets
}};

// The tones a pixel may take: few, so each area is one flat colour.
constexpr std::array<int, 7> Ramp = {36, 60, 88, 116, 144, 172, 196};

bool InEllipse(float x, float y, float cx, float cy, float rx, float ry) {
    const float dx = (x - cx) / rx, dy = (y - cy) / ry;
    return dx * dx + dy * dy <= 1;
}

// The part at (x, y) in [0, 1] across and down, front-most first.
Part PartAt(float x, float y, float size) {
    // Eyes at least a pixel across, whatever the size.
    const float eye = std::max(0.045f, 0.55f / size);
    if (InEllipse(x, y, 0.41f, 0.43f, eye, eye * 0.8f) || InEllipse(x, y, 0.60f, 0.43f, eye, eye * 0.8f)) {
        return Eye;
    }
    // The beard: a broad mass from the cheeks to a point low on the chest,
    // covering the mouth and chin.
    const float beardHalf = 0.25f * std::max(0.0f, 1 - std::max(0.0f, y - 0.62f) / 0.38f);
    if ((y > 0.5f && std::abs(x - 0.505f) < beardHalf) || InEllipse(x, y, 0.505f, 0.62f, 0.25f, 0.15f)) {
        return Beard;
    }
    if (InEllipse(x, y, 0.5f, 0.24f, 0.25f, 0.06f) || (InEllipse(x, y, 0.49f, 0.15f, 0.25f, 0.12f) && y < 0.24f)) {
        return Cap;
    }
    if (InEllipse(x, y, 0.545f, 0.47f, std::max(0.03f, 0.5f / size), 0.06f)) {
        return Nose;
    }
    if (InEllipse(x, y, 0.5f, 0.44f, 0.22f, 0.2f)) {
        return Face;
    }
    if (InEllipse(x, y, 0.5f, 1.12f, 0.62f, 0.42f)) {
        return Coat;
    }
    return Wall;
}

bool IsFigure(Part part) { return part != Wall; }

}  // namespace

std::vector<std::uint8_t> DrawnIcon(int size, const std::vector<std::uint8_t>& palette) {
    const float side = static_cast<float>(size);
    constexpr int Samples = 6;
    std::vector<int> entries(static_cast<std::size_t>(size * size));
    std::vector<Part> parts(entries.size());
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            // The mean tone under the pixel, and the part covering most of it.
            float sum = 0;
            std::array<int, PartCount> count{};
            for (int j = 0; j < Samples; ++j) {
                for (int i = 0; i < Samples; ++i) {
                    const float x = (static_cast<float>(px) + (static_cast<float>(i) + 0.5f) / Samples) / side;
                    const float y = (static_cast<float>(py) + (static_cast<float>(j) + 0.5f) / Samples) / side;
                    const Part part = PartAt(x, y, side);
                    ++count[part];
                    // Lit from the upper left, falling off to the right.
                    const float shade = std::clamp(0.35f * x + 0.65f * (x - 0.3f) * (x > 0.3f ? 1.0f : 0.0f) + 0.2f * y, 0.0f, 1.0f);
                    sum += Tones[part].lit + (Tones[part].shaded - Tones[part].lit) * shade;
                }
            }
            const std::size_t at = static_cast<std::size_t>(py * size + px);
            parts[at] = static_cast<Part>(std::max_element(count.begin(), count.end()) - count.begin());
            const float mean = sum / (Samples * Samples);
            entries[at] = *std::min_element(Ramp.begin(), Ramp.end(), [&](int a, int b) {
                return std::abs(static_cast<float>(a) - mean) < std::abs(static_cast<float>(b) - mean);
            });
        }
    }
    // A dark edge on the wall round the figure's outline sets it off.
    std::vector<int> edged = entries;
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            const std::size_t at = static_cast<std::size_t>(py * size + px);
            if (IsFigure(parts[at])) {
                continue;
            }
            for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
                const int nx = px + dx, ny = py + dy;
                if (nx >= 0 && ny >= 0 && nx < size && ny < size &&
                    IsFigure(parts[static_cast<std::size_t>(ny * size + nx)]) &&
                    parts[static_cast<std::size_t>(ny * size + nx)] != Coat) {
                    edged[at] = Ramp.back();
                }
            }
        }
    }
    std::vector<std::uint8_t> rgb;
    rgb.reserve(static_cast<std::size_t>(size * size * 3));
    for (const int entry : edged) {
        for (std::size_t c = 0; c < 3; ++c) {
            rgb.push_back(palette[static_cast<std::size_t>(entry) * 3 + c]);
        }
    }
    return rgb;
}
