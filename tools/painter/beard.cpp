// The full white beard, the moustache, the hair below the cap and the
// brows: a shaded mass in locks, then many thin strands walked along its
// flow.
#include <cmath>

#include "tools/painter/light.h"
#include "tools/painter/noise.h"
#include "tools/painter/scene_parts.h"
#include "tools/painter/sdf.h"
#include "tools/painter/strokes.h"

namespace painter {

namespace {

constexpr float BeardAxis = 96;
constexpr Vec2 BeardPoint{97, 115};

float SdMoustache(Vec2 p) {
    static const Vec2 nearRoot = HeadPoint({-0.6f, 11.4f, 19.6f}), nearEnd = HeadPoint({-10, 18, 12});
    static const Vec2 farRoot = HeadPoint({1, 11.4f, 19.6f}), farEnd = HeadPoint({7.5f, 17.5f, 13});
    const float nearSide = SdCapsule(p, nearRoot, nearEnd, 2.4f, 1.4f);
    const float farSide = SdCapsule(p, farRoot, farEnd, 1.9f, 1.2f);
    return std::min(nearSide, farSide);
}

float SdWhiteHair(Vec2 p) { return SmoothUnion(SdBeard(p), SdMoustache(p), 2); }

// One broad rounded mass, its edges rolled over where the hair ends.
float BeardHeight(Vec2 p) {
    // Locks of hair run down it, drawing together toward the point.
    const float gather = SmoothStep(68, 116, p.y);
    const float across = (p.x - Mix(BeardAxis, BeardPoint.x, gather)) / Mix(1.0f, 0.4f, gather);
    const float locks = std::sin(across * 0.5f + 3.0f * ValueNoise(p * 0.06f, 53u)) * SmoothStep(66, 76, p.y);
    return Dome(SdEllipse(p, {95, 86}, {25, 33}), 22, 13) + Dome(SdWhiteHair(p), 4, 3) + 0.45f * locks;
}

float ShadeBeard(Vec2 p) {
    const Vec3 normal = HeightNormal(p, BeardHeight, 0.4f);
    // The moustache hangs over the beard and shades it a little below.
    const float underMoustache =
        Coverage(SdMoustache(p - Vec2{0.4f, 1.6f}), 1.0f) * (1 - Coverage(SdMoustache(p), 0.5f));
    // The light falls off down the beard, away from the face.
    const float falloff = Mix(1.0f, 0.75f, SmoothStep(72, 116, p.y));
    // The nose throws its shadow down and to the right onto the moustache.
    const float underNose = Coverage(SdEllipse(p, HeadPoint({1.2f, 11.5f, 20}), {2.6f, 1.5f}), 1.2f);
    // The window behind him edges the beard on its lit side.
    const float rim = 0.25f * BackRim(SdWhiteHair(p), OutwardNormal(p, SdWhiteHair));
    return Shade(normal, {1.06f, 0.2f, 0.10f}) * falloff * (1 - 0.3f * underMoustache) * (1 - 0.45f * underNose) + rim;
}

// Which way the hair lies: fanning out from the chin, gathering to the
// point at the bottom, wavering as it goes.
Vec2 Flow(Vec2 p) {
    const float gather = SmoothStep(84, 112, p.y);
    float x = Mix((p.x - BeardAxis) * 0.045f, (BeardPoint.x - p.x) * 0.06f, gather);
    x += 0.45f * ValueNoise(p * 0.12f, 51u);
    if (SdMoustache(p) < 1) {
        x = p.x < 100 ? -1.6f : 1.4f;
    }
    return Vec2{x, 1} * (1 / Length({x, 1}));
}

void WalkStrand(Canvas& canvas, Vec2 start, int steps, float tone, float width) {
    Vec2 p = start;
    for (int step = 0; step < steps; ++step) {
        const Vec2 next = p + Flow(p) * 0.7f;
        // Strays wander a little past the beard's outline, thinning out.
        const float outside = SdWhiteHair(next);
        if (outside > 1.8f) {
            break;
        }
        // Each strand is darker or lighter than the mass it lies in.
        const float value = ShadeBeard(next) + tone;
        LayStroke(canvas, p, next, width, value, 0.4f * (1 - SmoothStep(0, 1.8f, outside)));
        p = next;
    }
}

void LayBrow(Canvas& canvas, Prng& random, Vec2 from, Vec2 to, int hairs) {
    for (int i = 0; i < hairs; ++i) {
        const float t = random.Uniform();
        const Vec2 root = Mix(from, to, t) + Vec2{0, random.Between(-0.5f, 0.5f)};
        const Vec2 tip = root + Vec2{random.Between(1.2f, 2.4f) * (to.x > from.x ? 1.0f : -1.0f), random.Between(-0.9f, 0.1f)};
        LayStroke(canvas, root, tip, 0.55f, random.Between(0.45f, 0.75f) * (1.05f - 0.4f * t), 0.7f);
    }
}

// White hair combed back and down from under the back of the cap.
void LayBackHair(Canvas& canvas, Prng& random, int hairs) {
    for (int i = 0; i < hairs; ++i) {
        Vec2 p = HeadPoint({random.Between(-19, -16.5f), random.Between(-13, -11), random.Between(-12, -3)});
        const int steps = static_cast<int>(random.Between(5, 14));
        const float value = random.Between(0.6f, 1.0f);
        for (int step = 0; step < steps; ++step) {
            const Vec2 next = p + Vec2{random.Between(-0.55f, 0.05f), 1};
            LayStroke(canvas, p, next, 0.4f, value * (1 - 0.03f * static_cast<float>(step)), 0.45f);
            p = next;
        }
    }
}

}  // namespace

float SdBeard(Vec2 p) {
    const float chin = SdEllipse(p, {94, 88}, {22, 23});
    const float point = SdCapsule(p, {94.5f, 96}, BeardPoint, 13.5f, 3);
    const float nearCheek = SdEllipse(p, {79.5f, 66.5f}, {7, 11.5f});
    const float farCheek = SdEllipse(p, {108, 65.5f}, {4.2f, 9.5f});
    // Where it grows from the cheeks its edge is ragged.
    const float ragged = 0.6f * Fbm(p * 0.6f, 2, 54u) * SmoothStep(76, 62, p.y);
    return SmoothUnion(SmoothUnion(chin, point, 6), std::min(nearCheek, farCheek), 7) + ragged;
}

void PaintBeard(Canvas& canvas) {
    canvas.ForEach({64, 30, 124, 124}, [](Vec2 p, float& value) {
        const float hair = SdWhiteHair(p);
        if (hair < 1) {
            // Where it grows from the cheeks the beard thins into the skin.
            const float softness = Mix(1.6f, 0.5f, SmoothStep(62, 75, p.y));
            Lay(value, ShadeBeard(p) + 0.03f * StrokeNoise(p, Flow(p), 4, 0.5f, 52u), Coverage(hair, softness));
        }
    });
    Prng random(0x5C401A5u);
    for (int strand = 0; strand < 1400; ++strand) {
        const Vec2 start{random.Between(68, 120), random.Between(35, 114)};
        if (SdWhiteHair(start) > -0.5f) {
            continue;
        }
        const int steps = static_cast<int>(random.Between(8, 30));
        const float tone = random.Between(-0.22f, 0.12f);
        WalkStrand(canvas, start, steps, tone, random.Between(0.3f, 0.55f));
    }
    LayBackHair(canvas, random, 60);
    LayBrow(canvas, random, HeadPoint({-11.5f, -6.8f, 14.5f}), HeadPoint({-2.5f, -7.6f, 18.5f}), 34);
    LayBrow(canvas, random, HeadPoint({2.5f, -7.6f, 18.5f}), HeadPoint({11, -7, 14.5f}), 20);
}

}  // namespace painter
