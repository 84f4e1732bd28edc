// The dark high-collared coat: broad shoulders, soft folds, and the
// standing collar the beard falls over.
#include <cmath>

#include "tools/painter/light.h"
#include "tools/painter/noise.h"
#include "tools/painter/scene_parts.h"
#include "tools/painter/sdf.h"

namespace painter {

namespace {

constexpr float CollarCentre = 93;
constexpr float CollarHalfWidth = 25;

float SdCoat(Vec2 p) {
    const float torso = SdEllipse(p, {93, 205}, {80, 108});
    // The sitter's right shoulder (the viewer's left) is the nearer, so
    // the shoulders' middle lies left of the neck.
    const float shoulders = SdEllipse(p, {91, 124}, {70, 27});
    return SmoothUnion(torso, shoulders, 14);
}

float CoatHeight(Vec2 p) {
    const float base = Dome(SdCoat(p), 34, 26);
    // Soft vertical folds that wander a little.
    const float folds = std::sin(p.x * 0.33f + 2.5f * Fbm(p * 0.04f, 2, 21u)) *
                        SmoothStep(108, 140, p.y);
    return base + 1.4f * folds;
}

float CollarTop(float x) { return 79 + 0.012f * (x - CollarCentre) * (x - CollarCentre); }
float CollarBottom(float x) { return 101 + 0.008f * (x - CollarCentre) * (x - CollarCentre); }

float SdCollar(Vec2 p) {
    const float across = std::abs(p.x - CollarCentre) - CollarHalfWidth;
    return std::max(across, std::max(CollarTop(p.x) - p.y, p.y - CollarBottom(p.x)));
}

// A standing band around the neck: shaded as a cylinder.
float ShadeCollar(Vec2 p) {
    const float across = Clamp01(std::abs(p.x - CollarCentre) / (CollarHalfWidth + 4));
    const float nx = (p.x > CollarCentre ? 1 : -1) * across;
    const Vec3 normal = Normalize({nx, -0.2f, std::sqrt(1 - nx * nx)});
    float value = Shade(normal, {0.30f, 0.2f, 0.05f});
    // The turned-over top edge catches the light.
    value += 0.07f * (1 - SmoothStep(0.3f, 1.6f, p.y - CollarTop(p.x))) * Clamp01(1.2f - across);
    return value + 0.015f * StrokeNoise(p, {0, 1}, 6, 1.2f, 22u);
}

}  // namespace

void PaintCoat(Canvas& canvas) {
    canvas.ForEach({1, 70, 193, 191}, [](Vec2 p, float& value) {
        const float coat = SdCoat(p);
        if (coat < 1) {
            const Vec3 normal = HeightNormal(p, CoatHeight, 0.5f);
            float shade = Shade(normal, {0.2f, 0.2f, 0.06f});
            shade += 0.02f * StrokeNoise(p, {0.15f, 0.99f}, 10, 1.4f, 23u);
            // The beard shades the chest below it.
            shade *= 1 - 0.45f * Coverage(SdBeard(p - Vec2{2.5f, 3.5f}), 3);
            Lay(value, shade, Coverage(coat, 0.4f));
        }
        const float collar = SdCollar(p);
        if (collar < 1) {
            Lay(value, ShadeCollar(p), Coverage(collar, 0.4f));
        }
    });
}

}  // namespace painter
