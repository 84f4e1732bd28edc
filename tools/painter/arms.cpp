// The sleeves and the two hands resting on the ledge either side of the
// book, palms down, fingers relaxed toward it.
#include <algorithm>
#include <cmath>

#include "tools/painter/light.h"
#include "tools/painter/noise.h"
#include "tools/painter/scene_parts.h"
#include "tools/painter/sdf.h"

namespace painter {

namespace {

struct Hand {
    Vec2 wrist;
    float angle;   // direction the fingers point, radians from the x axis
    float mirror;  // +1: thumb on the upper side when pointing right
};

// The sitter's right hand (viewer's left) and left hand.
constexpr Hand NearHand{{35, 161}, 0.42f, 1};
constexpr Hand FarHand{{127, 160}, Pi - 0.40f, -1};

struct Sleeve {
    Vec2 elbow, wrist;
    float elbowRadius, wristRadius;
};
constexpr Sleeve NearSleeve{{16, 151}, {33, 161.5f}, 9.5f, 6.4f};
constexpr Sleeve FarSleeve{{170, 150}, {129, 160.5f}, 9, 6.4f};

// Seen from above the ledge, the hand's width across is foreshortened.
constexpr float AcrossScale = 0.8f;
// Hand model units are a little smaller than pixels.
constexpr float HandScale = 1.25f;

Vec2 ToHand(const Hand& hand, Vec2 p) {
    const Vec2 local = Rotate(p - hand.wrist, -hand.angle) * (1 / HandScale);
    return {local.x, local.y * hand.mirror / AcrossScale};
}

struct Finger {
    float across;  // where it leaves the knuckles; negative toward the thumb
    float length;
    float radius;
    float curl;  // radians the outer joints bend down toward the ledge
};
// Spaced a little wider than they are thick, so a dark line of shadow
// parts each from the next even at one pixel across.
constexpr Finger Fingers[] = {
    {-3.9f, 9.2f, 1.4f, 0.22f}, {-1.3f, 10.2f, 1.45f, 0.28f}, {1.3f, 9.6f, 1.4f, 0.34f}, {3.8f, 7.8f, 1.25f, 0.42f}};

Vec2 Knuckle(const Finger& finger) { return {12.0f - 0.3f * std::abs(finger.across), finger.across}; }

float SdFinger(Vec2 q, const Finger& finger) {
    const Vec2 knuckle = Knuckle(finger) + Vec2{0.5f, 0};
    // The fingers fan out a little from the knuckles.
    const float fan = 0.035f * finger.across;
    const Vec2 middle = knuckle + Rotate({finger.length * 0.5f, 0}, fan);
    const Vec2 tip = middle + Rotate({finger.length * 0.45f, 0}, fan + finger.curl);
    return std::min(SdCapsule(q, knuckle - Vec2{2.5f, 0}, middle, finger.radius, finger.radius * 0.9f),
                    SdCapsule(q, middle, tip, finger.radius * 0.9f, finger.radius * 0.75f));
}

// The thumb lies along the side toward the book's far edge, parted from the
// fingers by the web of skin at its root.
float SdThumb(Vec2 q) { return SdCapsule(q, {3.0f, -4.6f}, {12.0f, -7.6f}, 2.0f, 1.4f); }

// The back of the hand: a flat plane falling steeply at its sides.
float SdBackOfHand(Vec2 q) { return SdEllipse(q, {6.3f, 0}, {7.4f, 5.2f}); }

// Heights of the hand's parts over the ledge: each finger a rounded rise
// of its own.
float HandHeight(Vec2 q) {
    const float back = SdBackOfHand(q);
    float height = Dome(back, 3.5f, 5.0f);
    // Tendons run from the wrist to each knuckle under thin old skin.
    for (const Finger& finger : Fingers) {
        const float tendon = SdCapsule(q, {1.5f, 0.3f * finger.across}, Knuckle(finger), 0, 0);
        height += 0.35f * std::exp(-tendon * tendon / 0.35f) * SmoothStep(0, 1.5f, -back);
    }
    // The fingers carry the back's plane forward, then fall toward the
    // ledge at their tips; their sides drop steeply into shadow.
    const float fall = Mix(3.4f, 0.6f, SmoothStep(12, 23, q.x));
    for (const Finger& finger : Fingers) {
        const float d = SdFinger(q, finger);
        height = std::max(height, Dome(d, finger.radius, 1.6f) + fall * Coverage(d + 0.3f, 0.45f));
    }
    // A knuckle stands up at the root of each finger.
    for (const Finger& finger : Fingers) {
        const Vec2 knuckle = Knuckle(finger);
        height += 0.9f * std::exp(-Dot(q - knuckle, q - knuckle) / 1.4f);
    }
    return std::max(height, Dome(SdThumb(q), 1.8f, 2.8f));
}

// How deep a point lies in the crease between two neighbouring fingers, or
// between the thumb and the hand: 1 where both are equally close.
float FingerCrease(Vec2 q) {
    float nearest = 1e9f, next = 1e9f;
    const auto consider = [&](float d) {
        if (d < nearest) {
            next = nearest;
            nearest = d;
        } else if (d < next) {
            next = d;
        }
    };
    for (const Finger& finger : Fingers) {
        consider(SdFinger(q, finger));
    }
    // Beyond its root the thumb stands apart from the back of the hand.
    consider(SdThumb(q) + 1.5f * SmoothStep(9, 6, q.x));
    const float between = next - nearest;
    return std::exp(-between * between / 0.25f) * SmoothStep(1.0f, -0.3f, next) * SmoothStep(8, 11, q.x);
}

float HandCoverage(const Hand& hand, Vec2 p) {
    // Soften the outline by how little the hand rises there.
    return SmoothStep(0.0f, 0.7f, HandHeight(ToHand(hand, p)));
}

float ShadeHand(const Hand& hand, Vec2 p) {
    const Vec2 q = ToHand(hand, p);
    const Vec3 local = HeightNormal(q, HandHeight, 0.25f);
    // Back from the hand's frame to the picture's.
    const Vec2 turned = Rotate({local.x, local.y * hand.mirror}, hand.angle);
    const Vec3 normal = Normalize({turned.x, turned.y, local.z});
    float value = Shade(normal, {1.1f, 0.15f, 0.06f, 0.1f});
    // Each knuckle catches a small light where its bone shows through.
    const float lit = Clamp01(Dot(normal, KeyLight) * 1.4f);
    for (const Finger& finger : Fingers) {
        const Vec2 knuckle = Knuckle(finger) - Vec2{0.3f, 0.4f};
        value += 0.16f * lit * std::exp(-Dot(q - knuckle, q - knuckle) / 0.5f);
    }
    value *= 1 - 0.5f * FingerCrease(q);
    // The fingers curl down to the ledge, their ends turning from the light.
    value *= Mix(1.0f, 0.86f, SmoothStep(16, 23, q.x));
    return value + 0.02f * Fbm(p * 1.4f, 2, 81u);
}

float SdSleeve(const Sleeve& sleeve, Vec2 p) {
    return SdCapsule(p, sleeve.elbow, sleeve.wrist, sleeve.elbowRadius, sleeve.wristRadius);
}

// The sleeve's rise over the ledge, creased across where the forearm bends.
float SleeveHeight(const Sleeve& sleeve, Vec2 p) {
    const Vec2 along = (sleeve.wrist - sleeve.elbow) * (1 / Length(sleeve.wrist - sleeve.elbow));
    const float fromElbow = Dot(p - sleeve.elbow, along);
    const float creases = std::sin(fromElbow * 0.55f + 3.5f * ValueNoise(p * 0.12f, 83u));
    return Dome(SdSleeve(sleeve, p), 6, 6) + 1.1f * creases * SmoothStep(0, 4, -SdSleeve(sleeve, p));
}

float ShadeSleeve(const Sleeve& sleeve, Vec2 p) {
    const Vec3 normal = HeightNormal(p, [&](Vec2 q) { return SleeveHeight(sleeve, q); }, 0.5f);
    float value = Shade(normal, {0.2f, 0.22f, 0.1f});
    // A linen cuff shows at the wrist.
    const Vec2 along = (sleeve.wrist - sleeve.elbow) * (1 / Length(sleeve.wrist - sleeve.elbow));
    const float fromWrist = Dot(sleeve.wrist - p, along);
    const float cuff = SmoothStep(3.2f, 2.6f, fromWrist) * SmoothStep(-0.5f, 0.2f, fromWrist);
    value = Mix(value, Shade(normal, {0.75f, 0.3f}) * (0.85f + 0.15f * std::sin(Dot(p, {-along.y, along.x}) * 3)), cuff);
    return value + 0.02f * StrokeNoise(p, along, 7, 1.2f, 82u);
}

}  // namespace

void PaintArms(Canvas& canvas) {
    canvas.ForEach({1, 128, 193, 191}, [](Vec2 p, float& value) {
        // Shadows of hands and sleeves fall to the right on what lies below.
        const Vec2 shadowed = p - Vec2{2.0f, -0.4f};
        const float shadow = std::max(std::max(HandCoverage(NearHand, shadowed), HandCoverage(FarHand, shadowed)),
                                      Coverage(std::min(SdSleeve(NearSleeve, shadowed), SdSleeve(FarSleeve, shadowed)), 1.5f));
        value *= 1 - 0.6f * shadow;
        for (const Sleeve* sleeve : {&NearSleeve, &FarSleeve}) {
            const float d = SdSleeve(*sleeve, p);
            if (d < 1) {
                float sleeveValue = ShadeSleeve(*sleeve, p);
                if (sleeve == &FarSleeve) {
                    // Light from the wall behind edges the far sleeve.
                    sleeveValue += 0.12f * BackRim(d, OutwardNormal(p, [](Vec2 q) { return SdSleeve(FarSleeve, q); }));
                }
                Lay(value, sleeveValue, Coverage(d, 0.7f));
            }
        }
        for (const Hand* hand : {&NearHand, &FarHand}) {
            const float cover = HandCoverage(*hand, p);
            if (cover > 0) {
                Lay(value, ShadeHand(*hand, p), cover);
            }
        }
    });
}

}  // namespace painter
