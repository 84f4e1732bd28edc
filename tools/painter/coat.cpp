// The dark high-collared coat: sloping shoulders, folds hanging from them
// and dragging toward the elbows, and the standing collar the beard falls
// over.
#include <cmath>

#include "tools/painter/light.h"
#include "tools/painter/noise.h"
#include "tools/painter/scene_parts.h"
#include "tools/painter/sdf.h"

namespace painter {

namespace {

constexpr float CollarCentre = 94;
constexpr float CollarHalfWidth = 29;

float SdCoat(Vec2 p) {
    const float torso = SdEllipse(p, {93, 205}, {78, 106});
    // The shoulders slope from the neck; the sitter's right shoulder (the
    // viewer's left) is the nearer, so it reaches further out.
    const float shoulders = std::min(SdCapsule(p, {90, 101}, {36, 121}, 13, 12), SdCapsule(p, {98, 101}, {152, 119}, 13, 11));
    // The upper arms hang from the shoulders to the elbows on the ledge.
    const float arms = std::min(SdCapsule(p, {33, 122}, {16, 151}, 12, 10), SdCapsule(p, {153, 120}, {170, 150}, 11, 9.5f));
    return SmoothUnion(SmoothUnion(torso, shoulders, 10), arms, 8);
}

// A fold of the cloth: a soft ridge (rise > 0) or crease (rise < 0) along
// a line from a to b.
struct Fold {
    Vec2 a, b;
    float width, rise;
};

// The cloth hangs from the shoulders and drags toward the elbows resting
// on the ledge; the chest falls in long folds either side of the facings.
constexpr Fold Folds[] = {
    {{42, 104}, {22, 146}, 4.0f, 2.6f},   {{53, 107}, {36, 148}, 3.0f, -1.1f},
    {{64, 103}, {58, 150}, 3.5f, 2.4f},   {{55, 118}, {48, 150}, 2.5f, -1.6f},
    {{30, 128}, {54, 122}, 2.5f, -0.8f},  {{124, 103}, {130, 150}, 3.5f, 2.2f},
    {{138, 105}, {154, 148}, 3.0f, -2.4f}, {{150, 106}, {168, 144}, 3.5f, 2.4f},
    {{160, 130}, {140, 124}, 2.5f, -1.4f}, {{86, 106}, {84, 150}, 3.0f, -1.2f},
    {{104, 106}, {106, 150}, 3.0f, -1.2f},
    // Where each arm bends at the elbow the sleeve bunches in short folds
    // radiating from the inside of the bend.
    {{22, 138}, {12, 131}, 1.6f, -1.8f},  {{24, 142}, {11, 139}, 1.6f, 1.6f},
    {{25, 146}, {13, 147}, 1.5f, -1.6f},  {{163, 137}, {174, 131}, 1.6f, -1.8f},
    {{162, 141}, {176, 139}, 1.6f, 1.6f}, {{162, 145}, {175, 147}, 1.5f, -1.6f},
    // Hanging folds down the upper arms.
    {{38, 118}, {28, 140}, 2.2f, 0.9f},   {{148, 117}, {160, 140}, 2.2f, 0.9f},
};

float CoatHeight(Vec2 p) {
    // The body is round: it turns toward the window on the left and away
    // from it on the right.
    const float across = std::clamp((p.x - 93) / 92, -0.97f, 0.97f);
    float height = Dome(SdCoat(p), 34, 14) + 40 * std::sqrt(1 - across * across);
    for (const Fold& fold : Folds) {
        const float d = SdCapsule(p, fold.a, fold.b, 0, 0);
        height += 1.5f * fold.rise * std::exp(-d * d / (fold.width * fold.width));
    }
    // Small creases that wander across the big folds.
    return height + 0.3f * std::sin(p.x * 0.45f + 3.0f * Fbm(p * 0.05f, 2, 21u)) * SmoothStep(104, 124, p.y);
}

// The collar stands up round the neck behind the beard: highest at the
// sides of the neck, flaring out into the shoulders.
float CollarTop(float x) { return 73 + 0.006f * (x - CollarCentre) * (x - CollarCentre); }
float CollarBottom(float x) { return 99 + 0.012f * (x - CollarCentre) * (x - CollarCentre); }

float SdCollar(Vec2 p) {
    const float across = std::abs(p.x - CollarCentre) - CollarHalfWidth - 0.4f * std::max(0.0f, p.y - 80);
    return SmoothIntersection(across, std::max(CollarTop(p.x) - p.y, p.y - CollarBottom(p.x)), 2.5f);
}

// A standing band around the neck: shaded as a cylinder, its rolled top
// edge catching the light.
float ShadeCollar(Vec2 p) {
    const float across = Clamp01(std::abs(p.x - CollarCentre) / (CollarHalfWidth + 6));
    const float nx = (p.x > CollarCentre ? 1 : -1) * across;
    const Vec3 normal = Normalize({nx, -0.1f, std::sqrt(1 - nx * nx)});
    float value = Shade(normal, {0.62f, 0.16f, 0.2f, 0.04f});
    const float belowTop = p.y - CollarTop(p.x);
    // The band has thickness: its rolled top edge takes the light on the
    // window's side, and the inside of the band shows as a dark lip above it.
    value += 0.34f * SmoothStep(0.6f, 1.4f, belowTop) * (1 - SmoothStep(1.4f, 3.2f, belowTop)) * Clamp01(1.1f - nx);
    value *= 1 - 0.7f * (1 - SmoothStep(0.2f, 1.0f, belowTop));
    // Its outer edge turns away into shadow, setting it off from the coat.
    value *= 1 - 0.5f * SmoothStep(-2.5f, 0, SdCollar(p));
    // The seam where it is sewn to the coat.
    value *= 1 - 0.35f * std::exp(-(CollarBottom(p.x) - 1.5f - p.y) * (CollarBottom(p.x) - 1.5f - p.y) / 1.5f);
    // The beard shades it.
    value *= 1 - 0.5f * Coverage(SdBeard(p - Vec2{2.5f, 2.5f}), 3);
    return value + 0.015f * StrokeNoise(p, {0, 1}, 6, 1.2f, 22u);
}

// Fur facings down the open front of the coat, from the collar to the ledge.
float SdLapels(Vec2 p) {
    return std::min(SdCapsule(p, {81, 98}, {71, 152}, 3.5f, 6.5f), SdCapsule(p, {109, 98}, {117, 152}, 3, 5.5f));
}

float ShadeLapel(Vec2 p) {
    const Vec3 normal = HeightNormal(p, [](Vec2 q) { return Dome(SdLapels(q), 3, 3); }, 0.4f);
    float value = Shade(normal, {0.5f, 0.25f, 0.1f});
    value += 0.06f * StrokeNoise(p, {0.1f, 0.99f}, 2.5f, 0.35f, 24u);
    // The beard shades the fur below it.
    return value * (1 - 0.6f * Coverage(SdBeard(p - Vec2{2.5f, 3.5f}), 3));
}

}  // namespace

void PaintCoat(Canvas& canvas) {
    canvas.ForEach({1, 70, 193, 191}, [](Vec2 p, float& value) {
        const float coat = SdCoat(p);
        if (coat < 1.5f) {
            const Vec3 normal = HeightNormal(p, CoatHeight, 0.5f);
            float shade = Shade(normal, {0.62f, 0.22f, 0.2f});
            // The light thins out away from the window, across the sitter.
            shade *= Mix(1.1f, 0.45f, SmoothStep(25, 165, p.x)) * Mix(1.0f, 0.75f, SmoothStep(118, 150, p.y));
            shade += 0.02f * StrokeNoise(p, {0.15f, 0.99f}, 10, 1.4f, 23u);
            // The beard shades the chest below it.
            shade *= 1 - 0.6f * Coverage(SdBeard(p - Vec2{2.5f, 3.5f}), 3);
            // The window behind him edges the near shoulder and arm.
            shade += 0.35f * BackRim(coat, OutwardNormal(p, SdCoat)) * WindowGlow(p);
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
