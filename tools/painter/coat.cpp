// The dark high-collared coat: broad shoulders, soft folds, and the
// standing collar the beard falls over.
#include <cmath>

#include "tools/painter/light.h"
#include "tools/painter/noise.h"
#include "tools/painter/scene_parts.h"
#include "tools/painter/sdf.h"

namespace painter {

namespace {

constexpr float CollarCentre = 94;
constexpr float CollarHalfWidth = 26;

float SdCoat(Vec2 p) {
    const float torso = SdEllipse(p, {93, 205}, {80, 108});
    // The sitter's right shoulder (the viewer's left) is the nearer, so
    // the shoulders' middle lies left of the neck.
    const float shoulders = SdEllipse(p, {91, 124}, {70, 27});
    // The upper arms hang from the shoulders to the elbows on the ledge.
    const float arms = std::min(SdCapsule(p, {30, 118}, {16, 151}, 12, 10), SdCapsule(p, {154, 118}, {170, 150}, 11, 9.5f));
    return SmoothUnion(SmoothUnion(torso, shoulders, 14), arms, 8);
}

float CoatHeight(Vec2 p) {
    const float base = Dome(SdCoat(p), 34, 26);
    // Soft vertical folds that wander a little.
    const float folds = std::sin(p.x * 0.33f + 2.5f * Fbm(p * 0.04f, 2, 21u)) *
                        SmoothStep(108, 140, p.y);
    return base + 1.4f * folds;
}

// The collar stands highest at the sides of the neck, where it turns back.
float CollarTop(float x) { return 84 - 0.012f * (x - CollarCentre) * (x - CollarCentre); }
float CollarBottom(float x) { return 100 + 0.01f * (x - CollarCentre) * (x - CollarCentre); }

float SdCollar(Vec2 p) {
    // It flares out toward the shoulders.
    const float across = std::abs(p.x - CollarCentre) - CollarHalfWidth - 0.45f * std::max(0.0f, p.y - 80);
    return SmoothIntersection(across, std::max(CollarTop(p.x) - p.y, p.y - CollarBottom(p.x)), 2.5f);
}

// A standing band around the neck: shaded as a cylinder.
float ShadeCollar(Vec2 p) {
    const float across = Clamp01(std::abs(p.x - CollarCentre) / (CollarHalfWidth + 4));
    const float nx = (p.x > CollarCentre ? 1 : -1) * across;
    const Vec3 normal = Normalize({nx, -0.2f, std::sqrt(1 - nx * nx)});
    float value = Shade(normal, {0.23f, 0.2f, 0.15f});
    // The turned-over top edge catches the light.
    value += 0.12f * (1 - SmoothStep(0.3f, 1.4f, p.y - CollarTop(p.x))) * Clamp01(1.2f - across);
    return value + 0.015f * StrokeNoise(p, {0, 1}, 6, 1.2f, 22u);
}

// Fur facings down the open front of the coat, from the collar to the ledge.
float SdLapels(Vec2 p) {
    return std::min(SdCapsule(p, {81, 98}, {71, 152}, 3.5f, 6.5f), SdCapsule(p, {109, 98}, {117, 152}, 3, 5.5f));
}

float ShadeLapel(Vec2 p) {
    const Vec3 normal = HeightNormal(p, [](Vec2 q) { return Dome(SdLapels(q), 3, 3); }, 0.4f);
    float value = Shade(normal, {0.26f, 0.25f, 0.1f});
    value += 0.05f * StrokeNoise(p, {0.1f, 0.99f}, 2.5f, 0.35f, 24u);
    // The beard shades the fur below it.
    return value * (1 - 0.45f * Coverage(SdBeard(p - Vec2{2.5f, 3.5f}), 3));
}

}  // namespace

void PaintCoat(Canvas& canvas) {
    canvas.ForEach({1, 70, 193, 191}, [](Vec2 p, float& value) {
        const float coat = SdCoat(p);
        if (coat < 1.5f) {
            const Vec3 normal = HeightNormal(p, CoatHeight, 0.5f);
            float shade = Shade(normal, {0.15f, 0.16f, 0.14f});
            shade += 0.02f * StrokeNoise(p, {0.15f, 0.99f}, 10, 1.4f, 23u);
            // The beard shades the chest below it.
            shade *= 1 - 0.45f * Coverage(SdBeard(p - Vec2{2.5f, 3.5f}), 3);
            Lay(value, shade, Coverage(coat, 1.2f));
        }
        const float lapel = SdLapels(p);
        if (lapel < 1) {
            Lay(value, ShadeLapel(p), Coverage(lapel, 0.6f));
        }
        const float collar = SdCollar(p);
        if (collar < 1) {
            Lay(value, ShadeCollar(p), Coverage(collar, 0.7f));
        }
    });
}

}  // namespace painter
