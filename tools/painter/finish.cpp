// The surface of an old painting over everything: the weave of the canvas,
// fine cracks in the paint, and the darkening toward the corners.
#include <cmath>

#include "tools/painter/noise.h"
#include "tools/painter/scene_parts.h"

namespace painter {

void FinishSurface(Canvas& canvas) {
    canvas.ForEach([](Vec2 p, float& value) {
        const float weave = std::sin(p.x * 5.1f) * std::sin(p.y * 4.7f);
        value += 0.006f * weave + 0.01f * Fbm(p * 2.2f, 2, 91u);
        // Short strokes of a loaded brush, turning slowly across the
        // picture; thicker paint in the lights shows them more.
        const float turn = 1.6f * Fbm(p * 0.03f, 2, 93u);
        const Vec2 along{std::cos(1.2f + turn), std::sin(1.2f + turn)};
        value += (0.008f + 0.035f * Clamp01(value)) * StrokeNoise(p, along, 3.5f, 0.6f, 94u);
        // Cracks darken the paint by a level or two, more in the lights.
        const float crack = 1 - SmoothStep(0.12f, 0.45f, CrackDistance(p, 7.5f, 92u));
        value -= crack * (0.011f + 0.012f * value);
        const Vec2 fromCentre{(p.x - 95) / 100, (p.y - 96) / 115};
        value *= 1 - 0.45f * SmoothStep(0.55f, 1.3f, Length(fromCentre));
    });
}

}  // namespace painter
