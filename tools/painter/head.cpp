// The head in three-quarter view, turned to the viewer's right: modelled
// skin with deep-set eyes under the brow, the nose, an ear, and the soft cap.
#include <cmath>

#include "tools/painter/light.h"
#include "tools/painter/noise.h"
#include "tools/painter/scene_parts.h"
#include "tools/painter/sdf.h"

namespace painter {

namespace {

constexpr Vec2 FaceCentre{92, 55};
constexpr Vec2 FaceRadii{17, 23};
constexpr Vec2 NearEye{89, 51};
constexpr Vec2 FarEye{103.5f, 51.4f};
constexpr Vec2 NoseRoot{97.2f, 49};
constexpr Vec2 NoseTip{100.8f, 61.2f};
constexpr Vec2 Ear{76.5f, 56};

float Bump(Vec2 p, Vec2 centre, Vec2 spread) {
    const float dx = (p.x - centre.x) / spread.x, dy = (p.y - centre.y) / spread.y;
    return std::exp(-(dx * dx + dy * dy));
}

float SdFace(Vec2 p) { return SdEllipse(p, FaceCentre, FaceRadii); }

float SdNose(Vec2 p) {
    return SmoothUnion(SdCapsule(p, NoseRoot, NoseTip, 1.3f, 2.3f), SdEllipse(p, {99.2f, 62.6f}, {3.4f, 1.9f}),
                       1.2f);
}

float SocketShadow(Vec2 p) {
    return std::max(Bump(p, NearEye + Vec2{0, 0.3f}, {4.2f, 3.0f}), Bump(p, FarEye + Vec2{0, 0.3f}, {3.4f, 2.8f}));
}

// The height of the skin above the picture plane.
float FaceHeight(Vec2 p) {
    float h = Dome(SdFace(p), 13, 14);
    const float browDistance = SdCapsule(p, {83, 47.2f}, {107, 47.6f}, 0, 0);
    h += 2.4f * std::exp(-browDistance * browDistance / 3.5f);
    h -= 3.2f * SocketShadow(p);
    h += 1.3f * Bump(p, {86.5f, 58}, {4, 3}) + 1.0f * Bump(p, {104.5f, 58}, {3, 3});
    h -= 1.2f * Bump(p, {79.5f, 46}, {3, 5});
    // The nose stands out most at its tip.
    const float along = Clamp01((p.y - NoseRoot.y) / (NoseTip.y - NoseRoot.y));
    h += Dome(SdNose(p), 2.2f, 2.0f + 3.5f * along);
    return h;
}

float ShadeSkin(Vec2 p) {
    const Vec3 normal = HeightNormal(p, FaceHeight);
    float value = Shade(normal, {0.82f, 0.16f, 0.06f, 0.05f});
    value *= 1 - 0.5f * SocketShadow(p);
    // The nose throws a soft shadow down and to the right.
    value *= 1 - 0.45f * Coverage(SdNose(p - Vec2{1.6f, 1.4f}), 0.9f) * (1 - Coverage(SdNose(p), 0.3f));
    // Furrows across the forehead and under the eyes.
    for (float row : {41.2f, 43.6f}) {
        const float line = std::abs(p.y - row - 0.01f * (p.x - 95) * (p.x - 95));
        value -= 0.05f * (1 - SmoothStep(0.15f, 0.6f, line)) * Bump(p, {95, row}, {9, 3});
    }
    const float underEye = std::abs(SdEllipse(p, NearEye + Vec2{0, 1.2f}, {3.2f, 1.6f}));
    value -= 0.05f * (1 - SmoothStep(0.1f, 0.5f, underEye)) * (p.y > NearEye.y + 1.2f ? 1.0f : 0.0f);
    return value + 0.02f * Fbm(p * 1.3f, 3, 31u);
}

float SdEyeOpening(Vec2 p, Vec2 centre, Vec2 radii) {
    // An almond: two circle arcs meeting at the corners.
    const float upper = SdCircle(p, centre + Vec2{0, radii.x * radii.x / (2 * radii.y) * 0.9f},
                                 radii.x * radii.x / (2 * radii.y) * 0.9f + radii.y);
    const float lower = SdCircle(p, centre - Vec2{0, radii.x * radii.x / (2 * radii.y) * 1.3f},
                                 radii.x * radii.x / (2 * radii.y) * 1.3f + radii.y * 0.8f);
    return std::max(upper, lower);
}

// An eye: the white in shadow, the dark iris with its catch-light, and the
// heavy upper lid.
void LayEye(Vec2 p, float& value, Vec2 centre, Vec2 radii, Vec2 iris) {
    const float opening = SdEyeOpening(p, centre, radii);
    if (opening > 1.5f) {
        return;
    }
    const float lid = SdEyeOpening(p - Vec2{0, -0.5f}, centre, radii + Vec2{0.4f, 0.3f});
    Lay(value, value * 0.55f, Coverage(lid, 0.4f) * 0.8f);
    float eye = 0.30f;
    const float irisDistance = SdCircle(p, iris, 1.05f);
    eye = Mix(eye, 0.07f, Coverage(irisDistance, 0.3f));
    eye = Mix(eye, 0.80f, Coverage(SdCircle(p, iris + Vec2{-0.45f, -0.4f}, 0.38f), 0.2f));
    // The upper lid shades the top of the eye.
    eye *= 1 - 0.5f * SmoothStep(0.6f, -0.8f, p.y - centre.y);
    Lay(value, eye, Coverage(opening, 0.3f));
}

float SdCap(Vec2 p) {
    const float crown = SdEllipse(p, {89, 28}, {25.5f, 12.5f});
    const float band = SdEllipse(p, {91.5f, 36.5f}, {19.5f, 4.6f});
    return SmoothUnion(crown, band, 4);
}

float CapHeight(Vec2 p) {
    // Soft pleats gathered toward the top of the crown.
    const Vec2 fromTop = p - Vec2{93, 18};
    const float pleats = std::sin(std::atan2(fromTop.y, fromTop.x) * 14 + 2 * Fbm(p * 0.1f, 2, 41u));
    return Dome(SdCap(p), 8, 9) + 0.6f * pleats * SmoothStep(38, 22, p.y);
}

float ShadeCap(Vec2 p) {
    const Vec3 normal = HeightNormal(p, CapHeight, 0.35f);
    float value = Shade(normal, {0.25f, 0.2f, 0.12f, 0.04f});
    // The band is a darker velvet.
    value *= 1 - 0.25f * Coverage(SdEllipse(p, {91.5f, 37}, {19.5f, 4.2f}), 0.8f);
    return value + 0.015f * StrokeNoise(p, {0.98f, 0.2f}, 5, 1, 42u);
}

}  // namespace

void PaintHead(Canvas& canvas) {
    canvas.ForEach({60, 10, 124, 84}, [](Vec2 p, float& value) {
        const float ear = SdEllipse(p, Ear, {3, 6});
        if (ear < 1) {
            const Vec3 normal = HeightNormal(p, [](Vec2 q) { return Dome(SdEllipse(q, Ear, {3, 6}), 2, 2); });
            float shade = Shade(normal, {0.66f, 0.2f});
            shade *= 1 - 0.4f * Coverage(SdEllipse(p, Ear + Vec2{0.5f, 0.5f}, {1.2f, 3.5f}), 0.6f);
            Lay(value, shade, Coverage(ear, 0.35f));
        }
        const float face = SdFace(p);
        if (face < 1) {
            float skin = ShadeSkin(p);
            // The cap's brim shades the forehead.
            skin *= 1 - 0.4f * Coverage(SdCap(p - Vec2{1.0f, 2.2f}), 1.4f);
            Lay(value, skin, Coverage(face, 0.35f));
            LayEye(p, value, NearEye, {2.7f, 1.05f}, NearEye + Vec2{0.2f, 0.05f});
            LayEye(p, value, FarEye, {2.1f, 0.95f}, FarEye + Vec2{-0.35f, 0.05f});
        }
        const float cap = SdCap(p);
        if (cap < 1) {
            Lay(value, ShadeCap(p), Coverage(cap, 0.35f));
        }
    });
}

}  // namespace painter
