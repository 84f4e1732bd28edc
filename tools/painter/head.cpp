// The head in three-quarter view, turned to the viewer's right. It is
// modelled as a solid (skull, brow, deep eye sockets, nose, cheekbones, ear,
// the soft cap) and seen along rays straight into the picture, so the nose
// stands out against the far cheek and the brow and cap throw real shadows.
#include <cmath>

#include "tools/painter/light.h"
#include "tools/painter/noise.h"
#include "tools/painter/scene_parts.h"
#include "tools/painter/sdf.h"

namespace painter {

namespace {

// Head units: x toward the sitter's left, y down, z out of his face;
// HeadScale pixels each. HeadCentre is where the skull's centre shows in
// the picture.
constexpr Vec2 HeadCentre{90, 49.5f};
constexpr float HeadScale = 1.12f;
constexpr float Turn = 0.42f;  // radians the face turns toward the viewer's right
constexpr float Bow = 0.13f;  // radians he bends his head toward the book

constexpr Vec3 NearEye{-6.6f, -1.6f, 13.6f};
constexpr Vec3 FarEye{6.6f, -1.6f, 13.6f};
constexpr float EyeRadius = 2.6f;
// He looks past the light toward the viewer.
const Vec3 Gaze = Normalize({-0.38f, -0.08f, 0.92f});

enum class Surface { Skin, Eye, Cap, Hair };

struct Hit {
    float distance;
    Surface surface;
};

Hit Closer(Hit a, Hit b) { return a.distance < b.distance ? a : b; }

// From the picture's frame (x right, y down, z toward the viewer, about
// the head's centre) into the head's.
Vec3 ToHead(Vec3 p) {
    const float c = std::cos(Turn), s = std::sin(Turn);
    const float x = p.x * c - p.z * s, z = p.x * s + p.z * c;
    const float cb = std::cos(Bow), sb = std::sin(Bow);
    return Vec3{x, p.y * cb - z * sb, p.y * sb + z * cb} * (1 / HeadScale);
}

// The lids close over the eyeball but for an almond-shaped opening.
float SdLids(Vec3 q, Vec3 eye) {
    const Vec3 e = q - eye;
    const float shell = SdSphere(e, {0, 0, 0}, EyeRadius + 0.45f);
    const float halfOpening = 1.3f * std::max(0.0f, 1 - (e.x / 2.9f) * (e.x / 2.9f));
    const float opening = std::abs(e.y - 0.2f) - halfOpening;
    return std::max(shell, -opening);
}

float SdSkin(Vec3 q) {
    const float skull = SdEllipsoid(q, {0, -4, -2}, {18, 22, 19.5f});
    const float face = SdEllipsoid(q, {0, 7, 2.5f}, {14.5f, 18, 14.5f});
    float d = SmoothUnion(skull, face, 6);
    // The brow ridge stands over the eyes; the cheekbones below them.
    d = SmoothUnion(d, SdEllipsoid(q, {0, -6.3f, 15}, {12, 2.5f, 4}), 2.5f);
    for (float side : {-1.0f, 1.0f}) {
        d = SmoothUnion(d, SdEllipsoid(q, {9.5f * side, 3.2f, 10.6f}, {6, 3.6f, 4}), 5);
        // The temples fall in a little behind the brow.
        d = SmoothSubtraction(d, SdEllipsoid(q, {16.5f * side, -8, 7.5f}, {3.5f, 5, 2.2f}), 5);
    }
    // Deep sockets, with the eyes' lids set in them.
    for (const Vec3& eye : {NearEye, FarEye}) {
        d = SmoothSubtraction(d, SdEllipsoid(q, eye + Vec3{0, -0.7f, 2.2f}, {4.0f, 2.7f, 2.8f}), 1.6f);
        d = std::min(d, SdLids(q, eye));
    }
    // The nose: a bony bridge running down to a fleshy tip and its wings.
    const float bridge = SdCapsule(q, {0, -4, 16.6f}, {0, 8.2f, 22.0f}, 1.1f, 2.5f);
    const float tip = SdEllipsoid(q, {0, 8.6f, 21.3f}, {3.0f, 2.5f, 2.7f});
    const float wings = std::min(SdEllipsoid(q, {-2.3f, 9.2f, 19.2f}, {1.7f, 1.5f, 1.8f}),
                                 SdEllipsoid(q, {2.3f, 9.2f, 19.2f}, {1.7f, 1.5f, 1.8f}));
    d = SmoothUnion(d, SmoothUnion(SmoothUnion(bridge, tip, 1.6f), wings, 1.2f), 2.4f);
    // The ear stands a little off the side of the head, hollowed inside.
    const float ear = SdEllipsoid(q, {-18.6f, 1.5f, -1.5f}, {2.4f, 6.4f, 4.2f});
    d = SmoothUnion(d, SmoothSubtraction(ear, SdEllipsoid(q, {-20.6f, 2, -1.2f}, {1.4f, 4.2f, 2.6f}), 0.8f), 1.2f);
    // Crow's feet at the outer corner of the near eye.
    for (const Vec3& end : {Vec3{-13.6f, -3.2f, 10.5f}, Vec3{-13.8f, -0.8f, 10.5f}, Vec3{-13.2f, 1.4f, 10.8f}}) {
        const float crease = SdCapsule(q, NearEye + Vec3{-3.4f, 0.1f, -1.2f}, end, 0, 0);
        d += 0.5f * std::exp(-crease * crease / 0.25f);
    }
    // Furrows across the forehead.
    const float forehead = SmoothStep(-9, -11, q.y) * SmoothStep(-16, -13, q.y) * SmoothStep(4, 12, q.z);
    return d + 0.2f * forehead * std::sin(q.y * 2.4f + 0.02f * q.x * q.x);
}

float SdCap(Vec3 q) {
    // A soft crown gathered over a band that hugs the head.
    const float crown = SdEllipsoid(q, {-1.5f, -24.5f, -3.5f}, {19, 10.5f, 20});
    const float band = SdEllipsoid(q, {0, -16.5f, -2}, {18.4f, 4.4f, 19.8f});
    const float pleats = std::sin(std::atan2(q.z + 2.5f, q.x) * 13 + 1.5f * Fbm({q.x * 0.1f, q.z * 0.1f}, 2, 41u));
    return SmoothUnion(crown, band, 2.5f) + 0.35f * pleats * SmoothStep(-21, -26, q.y);
}

// White hair at the back of the head, below the cap and around the ear.
float SdHair(Vec3 q) {
    const float back = SdEllipsoid(q, {-14, -6, -8}, {6.5f, 9, 10});
    return back;
}

Hit HeadAt(Vec3 p) {
    const Vec3 q = ToHead(p);
    Hit hit = Closer({SdSkin(q), Surface::Skin}, {SdCap(q), Surface::Cap});
    hit = Closer(hit, {SdHair(q), Surface::Hair});
    for (const Vec3& eye : {NearEye, FarEye}) {
        hit = Closer(hit, {SdSphere(q, eye, EyeRadius), Surface::Eye});
    }
    // Back from head units to pixels.
    return {hit.distance * HeadScale, hit.surface};
}

float HeadDistance(Vec3 p) { return HeadAt(p).distance; }

Vec3 HeadNormal(Vec3 p) {
    constexpr float step = 0.08f;
    const float dx = HeadDistance(p + Vec3{step, 0, 0}) - HeadDistance(p - Vec3{step, 0, 0});
    const float dy = HeadDistance(p + Vec3{0, step, 0}) - HeadDistance(p - Vec3{0, step, 0});
    const float dz = HeadDistance(p + Vec3{0, 0, step}) - HeadDistance(p - Vec3{0, 0, step});
    return Normalize({dx, dy, dz});
}

// The share of the key light reaching p: soft-edged, as from a window.
float KeyLightReaching(Vec3 p) {
    float lit = 1, t = 0.4f;
    for (int i = 0; i < 40 && t < 40; ++i) {
        const float d = HeadDistance(p + KeyLight * t);
        lit = std::min(lit, 3.5f * d / t);
        if (lit < 0.01f) {
            return 0;
        }
        t += std::clamp(d, 0.15f, 2.0f);
    }
    return SmoothStep(0, 1, lit);
}

// How open p is to light from all round: less in the creases and hollows.
float Openness(Vec3 p, Vec3 normal) {
    float closed = 0;
    for (int i = 1; i <= 4; ++i) {
        const float reach = 0.7f * static_cast<float>(i);
        closed += (reach - HeadDistance(p + normal * reach)) / static_cast<float>(i);
    }
    return Clamp01(1 - 0.35f * closed);
}

// The eyeball: the white in the lids' shadow, the dark iris looking out,
// and the wet catch-light of the window.
float ShadeEye(Vec3 q, Vec3 normal, float lit) {
    const Vec3 eye = q.x < 0 ? NearEye : FarEye;
    const Vec3 out = Normalize(q - eye);
    const float towardGaze = Dot(out, Gaze);
    float albedo = 0.5f;
    albedo = Mix(albedo, 0.16f, SmoothStep(0.80f, 0.86f, towardGaze));
    albedo = Mix(albedo, 0.05f, SmoothStep(0.95f, 0.97f, towardGaze));
    float value = Shade(normal, {albedo, 0.45f}, lit);
    // The window's reflection, where the wet surface turns it to the viewer
    // below the lid's edge.
    const Vec3 reflection = Normalize(KeyLight + Vec3{0, 0.45f, 1.6f});
    value += 0.9f * SmoothStep(0.955f, 0.975f, Dot(normal, reflection));
    return value;
}

float ShadeHead(Vec3 p, Surface surface) {
    const Vec3 normal = HeadNormal(p);
    const float lit = KeyLightReaching(p + normal * 0.15f);
    const float open = Openness(p, normal);
    const Vec3 q = ToHead(p);
    const Vec2 picture{HeadCentre.x + p.x, HeadCentre.y + p.y};
    switch (surface) {
        case Surface::Eye:
            return ShadeEye(q, normal, lit) * open;
        case Surface::Cap: {
            // The window edges the cap's crown from behind.
            const float value = Shade(normal, {0.42f, 0.16f, 0.45f, 0.05f}, lit) * open;
            return value + 0.012f * StrokeNoise(picture, {0.98f, 0.2f}, 5, 1, 42u);
        }
        case Surface::Hair: {
            // Combed back and down in fine white strands, greyer than the skin.
            const float value = Shade(normal, {0.72f, 0.25f, 0.12f}, lit) * open;
            return value * (1 + 0.35f * StrokeNoise(picture, {-0.35f, 0.94f}, 3, 0.3f, 32u));
        }
        case Surface::Skin:
            break;
    }
    // Weathered skin, a little darker over the near cheek.
    float albedo = 0.98f + 0.04f * Fbm(picture * 1.3f, 3, 31u);
    albedo -= 0.06f * std::exp(-Dot(Vec2{q.x, q.y} - Vec2{-9, 5}, Vec2{q.x, q.y} - Vec2{-9, 5}) / 12);
    // The key light strikes few planes square on; an albedo above 1 keeps
    // those turned half toward it among the lights.
    // Moist skin on the nose's tip and the brow takes a small highlight.
    const float value = Shade(normal, {1.1f * albedo, 0.3f, 0.10f, 0.14f}, lit);
    return value * Mix(0.55f, 1.0f, open);
}

}  // namespace

Vec2 HeadPoint(Vec3 point) {
    const Vec3 head = point * HeadScale;
    const float cb = std::cos(Bow), sb = std::sin(Bow);
    const float y = head.y * cb + head.z * sb, z = head.z * cb - head.y * sb;
    const float c = std::cos(Turn), s = std::sin(Turn);
    return {HeadCentre.x + head.x * c + z * s, HeadCentre.y + y};
}

void PaintHead(Canvas& canvas) {
    canvas.ForEach({56, 6, 126, 88}, [](Vec2 point, float& value) {
        // March from in front of the head back into the picture.
        Vec3 p{point.x - HeadCentre.x, point.y - HeadCentre.y, 40};
        for (int i = 0; i < 120 && p.z > -40; ++i) {
            const Hit hit = HeadAt(p);
            if (hit.distance < 0.02f) {
                value = ShadeHead(p, hit.surface);
                return;
            }
            p.z -= std::max(hit.distance, 0.02f);
        }
    });
}

}  // namespace painter
