// The wall behind the sitter and the arched window in it, on the viewer's
// left: the one light of the picture. The wall is lit near the window and
// falls off toward the far corner.
#include <cmath>

#include "tools/painter/noise.h"
#include "tools/painter/scene_parts.h"
#include "tools/painter/sdf.h"

namespace painter {

namespace {

constexpr Vec2 WindowArchCentre{34, 40};
constexpr float WindowHalfWidth = 17;
constexpr float WindowSill = 104;

float SdWindow(Vec2 p) {
    const float arch = SdCircle(p, WindowArchCentre, WindowHalfWidth);
    const float shaft = std::max(std::abs(p.x - WindowArchCentre.x) - WindowHalfWidth,
                                 std::max(WindowArchCentre.y - p.y, p.y - WindowSill));
    return std::min(arch, shaft);
}

// The leading of the panes: one upright and two crossbars, with thinner
// cames in a diamond lattice between them.
float SdGlazingBars(Vec2 p) {
    const float upright = std::abs(p.x - WindowArchCentre.x) - 0.7f;
    const float low = std::abs(p.y - 78) - 0.7f;
    const float high = std::abs(p.y - 52) - 0.7f;
    const float u = (p.x - p.y * 0.6f) / 6.5f, v = (p.x + p.y * 0.6f) / 6.5f;
    const float lattice = 6.5f * std::min(std::abs(u - std::round(u)), std::abs(v - std::round(v))) - 0.15f;
    return std::min(std::min(upright, std::min(low, high)), lattice);
}

}  // namespace

float WindowGlow(Vec2 p) {
    // Light spreads from the window across the wall; it is brightest beside
    // the opening and falls off toward the picture's far side.
    const Vec2 fromWindow{(p.x - WindowArchCentre.x) / 105, (p.y - 66) / 130};
    return std::exp(-2.2f * Dot(fromWindow, fromWindow));
}

void PaintBackdrop(Canvas& canvas) {
    canvas.ForEach([](Vec2 p, float& value) {
        float wall = 0.12f + 0.58f * WindowGlow(p);
        // The sitter stands in the light; his shadow falls on the wall behind
        // him to the right.
        wall *= 1 - 0.45f * std::exp(-Dot(p - Vec2{132, 84}, p - Vec2{132, 84}) / (2 * 36 * 36));
        // Diagonal strokes of a broad brush, their direction wandering a
        // little, crossed here and there by a second layer laid the other way.
        const float turn = 0.5f * Fbm(p * 0.02f, 2, 13u);
        const Vec2 along{std::cos(0.64f + turn), std::sin(0.64f + turn)};
        wall += 0.022f * StrokeNoise(p, along, 12, 1.8f, 11u);
        wall += 0.016f * SmoothStep(0, 0.6f, Fbm(p * 0.04f, 2, 14u)) * StrokeNoise(p, Vec2{0.6f, -0.8f}, 8, 1.4f, 15u);
        // Thinner scumbles of paint in broad patches.
        wall += 0.02f * Fbm(p * 0.35f, 3, 12u) + 0.025f * Fbm(p * 0.06f, 2, 16u);

        const float window = SdWindow(p);
        if (window < 4) {
            // A deep recess: the reveal on the near side takes the daylight,
            // the far side and the top of the arch stay in shadow.
            const float reveal = Coverage(window - 0.5f, 1.2f);
            const float glass = Coverage(window + 2.5f, 0.6f);
            const float lit = p.x > WindowArchCentre.x ? 0.62f : 0.3f;
            wall = Mix(wall, lit - 0.1f * SmoothStep(70, 25, p.y), reveal - glass);
            // Sky through old glass, brighter toward the top, with the
            // leading dark across it.
            const float sky = 0.88f + 0.1f * SmoothStep(WindowSill, 30, p.y) + 0.03f * Fbm(p * 0.3f, 2, 17u);
            const float bars = Coverage(SdGlazingBars(p), 0.45f);
            wall = Mix(wall, Mix(sky, 0.5f, bars * (0.55f + 0.45f * Coverage(std::abs(p.x - WindowArchCentre.x) - 0.7f, 0.45f))), glass);
        }
        value = wall;
    });
}

}  // namespace painter
