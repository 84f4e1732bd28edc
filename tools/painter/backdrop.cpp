// The dark wall behind the sitter, with a faint arched window on the lit side.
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

// The glazing bars: one upright and two crossbars, a pixel wide.
float SdGlazingBars(Vec2 p) {
    const float upright = std::abs(p.x - WindowArchCentre.x) - 0.6f;
    const float low = std::abs(p.y - 78) - 0.6f;
    const float high = std::abs(p.y - 52) - 0.6f;
    return std::min(upright, std::min(low, high));
}

}  // namespace

void PaintBackdrop(Canvas& canvas) {
    canvas.ForEach([](Vec2 p, float& value) {
        // Light falls off from the upper left across the wall; a glow
        // behind the sitter's shadowed side sets his outline off.
        const float fromLight = Length(p - Vec2{20, 10}) / 200;
        float wall = Mix(0.06f, -0.01f, Clamp01(fromLight));
        wall += 0.065f * std::exp(-Dot(p - Vec2{148, 74}, p - Vec2{148, 74}) / (2 * 36 * 36));
        // Diagonal strokes of a broad brush, their direction wandering a
        // little, crossed here and there by a second layer laid the other way.
        // Laid lighter over the dark ground, so they show even where the
        // wall is darkest.
        const float turn = 0.5f * Fbm(p * 0.02f, 2, 13u);
        const Vec2 along{std::cos(0.64f + turn), std::sin(0.64f + turn)};
        wall += 0.016f * (1 + StrokeNoise(p, along, 12, 1.8f, 11u));
        wall += 0.01f * SmoothStep(0, 0.6f, Fbm(p * 0.04f, 2, 14u)) * (1 + StrokeNoise(p, Vec2{0.6f, -0.8f}, 8, 1.4f, 15u));
        // Thinner scumbles of paint in broad patches.
        wall += 0.012f * Fbm(p * 0.35f, 3, 12u) + 0.01f * Fbm(p * 0.06f, 2, 16u);

        const float window = SdWindow(p);
        if (window < 3) {
            // A recess: the reveal is a shade darker, the glass a little
            // lighter, as if dim daylight came through.
            const float reveal = Coverage(window, 1.2f);
            const float glass = Coverage(window + 2.2f, 0.8f);
            const float bars = Coverage(SdGlazingBars(p), 0.5f) * glass;
            const float sky = 0.05f + 0.04f * SmoothStep(WindowSill, 30, p.y);
            wall -= 0.03f * (reveal - glass);
            wall += sky * glass - 0.06f * bars;
        }
        value = wall;
    });
}

}  // namespace painter
