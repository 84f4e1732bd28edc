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
constexpr float HandScale = 1.2f;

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
constexpr Finger Fingers[] = {
    {-3.5f, 10.0f, 1.55f, 0.30f}, {-1.2f, 11.0f, 1.6f, 0.38f}, {1.1f, 10.4f, 1.55f, 0.46f}, {3.3f, 8.4f, 1.4f, 0.55f}};

float SdFinger(Vec2 q, const Finger& finger) {
    const Vec2 knuckle{12.5f - 0.3f * std::abs(finger.across), finger.across};
    // The fingers fan out a little from the knuckles.
    const float fan = 0.05f * finger.across;
    const Vec2 middle = knuckle + Rotate({finger.length * 0.5f, 0}, fan);
    const Vec2 tip = middle + Rotate({finger.length * 0.45f, 0}, fan + finger.curl);
    return std::min(SdCapsule(q, knuckle - Vec2{2.5f, 0}, middle, finger.radius, finger.radius * 0.9f),
                    SdCapsule(q, middle, tip, finger.radius * 0.9f, finger.radius * 0.75f));
}

// Heights of the hand's parts over the ledge: each finger a rounded rise
// of its own, with shallow creases where neighbours meet.
float HandHeight(Vec2 q) {
    const float back = SdEllipse(q, {6.5f, 0.2f}, {7.8f, 5.4f});
    float height = Dome(back, 6.0f, 5.0f);
    // Tendons run from the wrist to each knuckle under thin old skin.
    for (const Finger& finger : Fingers) {
        const float tendon = SdCapsule(q, {1.5f, 0.3f * finger.across}, {11.5f, finger.across}, 0, 0);
        height += 0.35f * std::exp(-tendon * tendon / 0.35f) * SmoothStep(0, 1.5f, -back);
    }
    float fingers = 1e9f;
    for (const Finger& finger : Fingers) {
        const float d = SdFinger(q, finger);
        fingers = SmoothUnion(fingers, d, 1.2f);
        height = std::max(height, Dome(d, finger.radius, 2.2f));
    }
    // The creases are shallow: the fingers lie close together.
    height = std::max(height, 0.85f * Dome(fingers, 1.8f, 2.2f));
    // A knuckle stands up at the root of each finger.
    for (const Finger& finger : Fingers) {
        const Vec2 knuckle{11.8f - 0.3f * std::abs(finger.across), finger.across};
        height += 0.8f * std::exp(-Dot(q - knuckle, q - knuckle) / 1.6f);
    }
    // The thumb lies along the side toward the book's far edge.
    const float thumb = SdCapsule(q, {3.5f, -4.8f}, {12.5f, -7.0f}, 2.1f, 1.5f);
    height = std::max(height, Dome(thumb, 1.8f, 2.4f));
    return height;
}

float HandCoverage(const Hand& hand, Vec2 p) {
    // Soften the outline by how little the hand rises there.
    return SmoothStep(0.0f, 0.7f, HandHeight(ToHand(hand, p)));
}

float ShadeHand(const Hand& hand, Vec2 p) {
    const Vec3 local = HeightNormal(ToHand(hand, p), HandHeight, 0.25f);
    // Back from the hand's frame to the picture's.
    const Vec2 turned = Rotate({local.x, local.y * hand.mirror}, hand.angle);
    const Vec3 normal = Normalize({turned.x, turned.y, local.z});
    float value = Shade(normal, {1.1f, 0.15f, 0.06f, 0.1f});
    // The fingers curl down to the ledge, their ends turning from the light.
    value *= Mix(1.0f, 0.72f, SmoothStep(15, 22, ToHand(hand, p).x));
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
                Lay(value, ShadeSleeve(*sleeve, p), Coverage(d, 0.7f));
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
