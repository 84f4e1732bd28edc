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
constexpr Vec2 FaceRadii{17.5f, 23};
constexpr Vec2 NearEye{92, 51};
constexpr Vec2 FarEye{105.8f, 51.5f};
constexpr Vec2 NoseRoot{101.2f, 49};
constexpr Vec2 NoseTip{105.2f, 61.2f};
constexpr Vec2 Ear{75.3f, 56};

float Bump(Vec2 p, Vec2 centre, Vec2 spread) {
    const float dx = (p.x - centre.x) / spread.x, dy = (p.y - centre.y) / spread.y;
    return std::exp(-(dx * dx + dy * dy));
}

float SdFace(Vec2 p) { return SdEllipse(p, FaceCentre, FaceRadii); }

// White hair at the back of the head, below the cap and behind the ear.
float SdBackHair(Vec2 p) { return SdEllipse(p, {73.5f, 51}, {4.8f, 11}); }

float ShadeBackHair(Vec2 p) {
    const Vec3 normal = HeightNormal(p, [](Vec2 q) { return Dome(SdBackHair(q), 4, 4); });
    return Shade(normal, {0.85f, 0.3f}) + 0.08f * StrokeNoise(p, {0.25f, 0.97f}, 4, 0.4f, 32u);
}

float SdNose(Vec2 p) {
    return SmoothUnion(SdCapsule(p, NoseRoot, NoseTip, 1.3f, 2.3f), SdEllipse(p, {103.4f, 62.6f}, {3.4f, 1.9f}),
                       1.2f);
}

// The hollows the eyes sit in; the bridge of the nose stands clear of them.
float SocketShadow(Vec2 p) {
    const float hollows =
        std::max(Bump(p, NearEye + Vec2{0, 0.3f}, {4.2f, 3.0f}), Bump(p, FarEye + Vec2{0, 0.3f}, {3.0f, 2.8f}));
    return hollows * (1 - Coverage(SdNose(p) - 0.4f, 0.8f));
}

// The height of the skin above the picture plane.
float FaceHeight(Vec2 p) {
    float h = Dome(SdFace(p), 13, 14);
    const float browDistance = SdCapsule(p, {86, 47.2f}, {108.5f, 47.6f}, 0, 0);
    h += 1.7f * std::exp(-browDistance * browDistance / 4.0f);
    h -= 3.2f * SocketShadow(p);
    h += 1.3f * Bump(p, {89.5f, 58}, {4, 3}) + 1.0f * Bump(p, {107.5f, 58}, {2.5f, 3});
    h -= 1.2f * Bump(p, {79.5f, 46}, {3, 5});
    // The nose stands out most at its tip.
    const float along = Clamp01((p.y - NoseRoot.y) / (NoseTip.y - NoseRoot.y));
    h += Dome(SdNose(p), 2.2f, 2.0f + 3.5f * along);
    return h;
}

float ShadeSkin(Vec2 p) {
    const Vec3 normal = HeightNormal(p, FaceHeight);
    float value = Shade(normal, {0.95f, 0.34f, 0.10f, 0.06f});
    value *= 1 - 0.6f * SocketShadow(p);
    // The nose throws a soft shadow down and to the right.
    value *= 1 - 0.3f * Coverage(SdNose(p - Vec2{1.3f, 1.2f}), 1.0f) * (1 - Coverage(SdNose(p), 0.3f));
    // Light runs down the ridge of the nose and gathers on its tip.
    const float ridge = SdCapsule(p, NoseRoot + Vec2{-0.4f, 1.5f}, NoseTip + Vec2{-1.0f, -0.6f}, 0.35f, 0.6f);
    value += 0.12f * Coverage(ridge, 0.5f);
    value += 0.10f * Coverage(SdCircle(p, NoseTip + Vec2{-0.9f, -0.1f}, 0.8f), 0.4f);
    value *= 1 - 0.5f * Coverage(SdEllipse(p, {104.4f, 63.3f}, {0.9f, 0.5f}), 0.3f);
    // Furrows across the forehead and under the eyes.
    for (float row : {41.2f, 43.6f}) {
        const float line = std::abs(p.y - row - 0.01f * (p.x - 98) * (p.x - 98));
        value -= 0.05f * (1 - SmoothStep(0.15f, 0.6f, line)) * Bump(p, {98, row}, {9, 3});
    }
    const float underEye = std::abs(SdEllipse(p, NearEye + Vec2{0, 1.2f}, {3.2f, 1.6f}));
    value -= 0.05f * (1 - SmoothStep(0.1f, 0.5f, underEye)) * (p.y > NearEye.y + 1.2f ? 1.0f : 0.0f);
    // Crow's feet fan out from the outer corner of the near eye.
    const Vec2 corner = NearEye + Vec2{-3.2f, 0.2f};
    for (float angle : {2.75f, 3.14f, 3.55f}) {
        const Vec2 end = corner + Vec2{std::cos(angle), std::sin(angle)} * 2.6f;
        value -= 0.05f * (1 - SmoothStep(0.1f, 0.4f, SdCapsule(p, corner, end, 0, 0)));
    }
    // The cheek falls away under the cheekbone, as in a lean old face.
    value -= 0.06f * Bump(p, {87.5f, 62}, {3.5f, 2.2f});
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
    eye = Mix(eye, 0.03f, Coverage(irisDistance, 0.3f));
    eye = Mix(eye, 0.95f, Coverage(SdCircle(p, iris + Vec2{-0.45f, -0.4f}, 0.42f), 0.2f));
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
        const float hair = SdBackHair(p);
        if (hair < 1) {
            Lay(value, ShadeBackHair(p), Coverage(hair, 0.6f));
        }
        const float face = SdFace(p);
        if (face < 1) {
            float skin = ShadeSkin(p);
            // The cap's brim shades the forehead.
            skin *= 1 - 0.4f * Coverage(SdCap(p - Vec2{1.0f, 2.2f}), 1.4f);
            Lay(value, skin, Coverage(face, 0.35f));
            LayEye(p, value, NearEye, {2.7f, 1.05f}, NearEye + Vec2{-0.3f, 0.05f});
            LayEye(p, value, FarEye, {1.6f, 0.85f}, FarEye + Vec2{-0.3f, 0.05f});
        }
        const float ear = SdEllipse(p, Ear, {2.6f, 5.6f});
        if (ear < 1) {
            const Vec3 normal = HeightNormal(p, [](Vec2 q) { return Dome(SdEllipse(q, Ear, {2.6f, 5.6f}), 2, 2); });
            float shade = Shade(normal, {0.85f, 0.3f});
            shade *= 1 - 0.4f * Coverage(SdEllipse(p, Ear + Vec2{0.3f, 0.4f}, {1.0f, 3.2f}), 0.6f);
            Lay(value, shade, Coverage(ear, 0.35f));
        }
        const float cap = SdCap(p);
        if (cap < 1) {
            Lay(value, ShadeCap(p), Coverage(cap, 0.6f));
        }
    });
}

}  // namespace painter
