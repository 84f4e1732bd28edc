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
        // Cracks darken the paint by a level or two, more in the lights.
        const float crack = 1 - SmoothStep(0.04f, 0.22f, CrackDistance(p, 7.5f, 92u));
        value -= crack * (0.006f + 0.012f * value);
        const Vec2 fromCentre{(p.x - 97) / 100, (p.y - 86) / 100};
        value *= 1 - 0.5f * SmoothStep(0.45f, 1.3f, Length(fromCentre));
    });
}

}  // namespace painter
