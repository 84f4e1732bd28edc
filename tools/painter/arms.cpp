// The forearms and the two hands holding the book by its sides: each thumb
// comes over the cover's edge onto the top, and the fingers curl round the
// side below it, their knuckles in a row.
#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/painter/light.h"
#include "tools/painter/noise.h"
#include "tools/painter/scene_parts.h"
#include "tools/painter/sdf.h"

namespace painter {

namespace {

// One bone of a finger or thumb, or the back of the hand: a tapering
// cylinder from a to b, seen from above.
struct Bone {
    Vec2 a, b;
    float ra, rb;
    bool nail;  // the last bone of a digit, its nail turned up to the light
    int digit;  // 0 the back of the hand, then each finger and the thumb
};

struct Hand {
    std::vector<Bone> bones;  // back to front
};

// The hands are laid out small, about where the thumb comes over the
// cover's edge, then enlarged about that point to their size beside the book.
constexpr float HandScale = 1.55f;

Hand Enlarged(Hand hand, Vec2 anchor) {
    for (Bone& bone : hand.bones) {
        bone = {anchor + (bone.a - anchor) * HandScale, anchor + (bone.b - anchor) * HandScale, bone.ra * HandScale,
                bone.rb * HandScale, bone.nail, bone.digit};
    }
    return hand;
}

// The four fingers from the knuckles: each bends down at its middle joint
// and curls in toward the book at its last. Lengths and angles differ, as
// real fingers' do.
struct Digit {
    Vec2 knuckle;
    float length;  // of the first bone; the others are shorter
    float angle;   // of the first bone, radians from the x axis
    float curl;    // how far each further bone turns in toward the book
    float radius;
};

// side: +1 for the hand on the viewer's left (fingers curl to the right),
// -1 for the one on the right.
Hand MakeHand(Vec2 wrist, Vec2 knuckles, float side, std::initializer_list<Digit> fingers, std::initializer_list<Vec2> thumb) {
    Hand hand;
    // The back of the hand, from the wrist to the knuckles.
    hand.bones.push_back({wrist, knuckles, 3.4f, 4.4f, false, 0});
    int digit = 0;
    for (const Digit& finger : fingers) {
        ++digit;
        const Vec2 knuckle = finger.knuckle;
        float angle = finger.angle;
        const Vec2 middle = knuckle + Rotate({finger.length, 0}, angle);
        angle -= side * finger.curl;
        const Vec2 last = middle + Rotate({finger.length * 0.72f, 0}, angle);
        angle -= side * finger.curl;
        const Vec2 tip = last + Rotate({finger.length * 0.5f, 0}, angle);
        hand.bones.push_back({knuckles + (knuckle - knuckles) * 0.6f, knuckle, finger.radius * 1.1f, finger.radius * 1.12f, false, digit});
        hand.bones.push_back({knuckle, middle, finger.radius * 1.1f, finger.radius, false, digit});
        hand.bones.push_back({middle, last, finger.radius, finger.radius * 0.92f, false, digit});
        hand.bones.push_back({last, tip, finger.radius * 0.92f, finger.radius * 0.8f, true, digit});
    }
    // The thumb lies over the others, from its root by the wrist up and
    // over the cover's edge.
    const std::vector<Vec2> joints(thumb);
    const float radii[] = {2.5f, 1.85f, 1.55f, 1.3f};
    for (std::size_t i = 0; i + 1 < joints.size(); ++i) {
        hand.bones.push_back({joints[i], joints[i + 1], radii[i], radii[i + 1], i + 2 == joints.size(), digit + 1});
    }
    return hand;
}

// The sitter's right hand, on the viewer's left, takes the window's light on
// its back; his left hand on the far side of the book turns from it.
const Hand& NearHand() {
    static const Hand hand = Enlarged(MakeHand({41, 163.5f}, {48.5f, 163}, 1,
                                      {{{51.6f, 158.6f}, 3.1f, 0.75f, 0.45f, 1.1f},
                                       {{51.8f, 161.3f}, 3.4f, 0.85f, 0.5f, 1.15f},
                                       {{51.2f, 164.0f}, 3.2f, 0.95f, 0.5f, 1.1f},
                                       {{50.2f, 166.5f}, 2.6f, 1.05f, 0.55f, 0.95f}},
                                      {{45.5f, 160.5f}, {50, 157.6f}, {54.6f, 156.4f}, {58.8f, 157.4f}}),
                                      {53.5f, 160});
    return hand;
}

const Hand& FarHand() {
    static const Hand hand = Enlarged(MakeHand({118, 163.5f}, {110, 162.5f}, -1,
                                      {{{107.8f, 158.4f}, 3.0f, Pi - 0.72f, 0.5f, 1.1f},
                                       {{107.6f, 161.1f}, 3.4f, Pi - 0.82f, 0.45f, 1.15f},
                                       {{108.0f, 163.8f}, 3.2f, Pi - 0.95f, 0.5f, 1.1f},
                                       {{108.8f, 166.3f}, 2.6f, Pi - 1.08f, 0.55f, 0.95f}},
                                      {{113.5f, 160.2f}, {109.2f, 157.2f}, {104.4f, 155.8f}, {100.4f, 156.8f}}),
                                      {106.5f, 160});
    return hand;
}

float SdBone(const Bone& bone, Vec2 p) { return SdCapsule(p, bone.a, bone.b, bone.ra, bone.rb); }

float SdHand(const Hand& hand, Vec2 p) {
    float d = 1e9f;
    for (const Bone& bone : hand.bones) {
        d = std::min(d, SdBone(bone, p));
    }
    return d;
}

// The front-most bone at p, if any.
const Bone* BoneAt(const Hand& hand, Vec2 p, float& distance) {
    const Bone* shown = nullptr;
    for (const Bone& bone : hand.bones) {
        const float d = SdBone(bone, p);
        if (d < 0) {
            shown = &bone;
            distance = d;
        }
    }
    return shown;
}

// A bone shaded as a cylinder lit by the window, with the old skin's
// bony lights at its ends and a nail on the last bone of each digit.
float ShadeBone(const Hand& hand, const Bone& bone, Vec2 p, float distance) {
    const Vec2 axis = bone.b - bone.a;
    const float length = Length(axis);
    const Vec2 along = axis * (1 / length);
    const float h = Clamp01(Dot(p - bone.a, along) / length);
    const Vec2 centre = bone.a + axis * h;
    const float radius = Mix(bone.ra, bone.rb, h);
    // The back of the hand is broad and flat, the digits round.
    const Vec2 out = (p - centre) * (1 / radius) * (bone.digit == 0 ? 0.7f : 1.0f);
    const float across = std::min(1.0f, Length(out));
    const Vec3 normal = Normalize({out.x, out.y, std::sqrt(std::max(0.02f, 1 - across * across))});
    float value = Shade(normal, {1.12f, 0.2f, 0.25f, 0.08f});
    // The knuckle at each end of a bone stands out and catches the light.
    const float joint = std::min(Length(p - bone.a), Length(p - bone.b));
    value += 0.12f * std::exp(-joint * joint / 0.6f) * Clamp01(Dot(normal, KeyLight) * 1.5f);
    if (bone.nail) {
        // A nail: a smooth pale oval on the digit's end, rimmed by the skin.
        const Vec2 nailCentre = bone.b - along * (bone.rb * 0.9f);
        const float nail = SdEllipse(Rotate(p - nailCentre, -std::atan2(along.y, along.x)), {0, 0}, {bone.rb * 1.1f, bone.rb * 0.72f});
        value = Mix(value, value * 1.12f + 0.1f, Coverage(nail, 0.25f));
        value *= 1 - 0.25f * std::exp(-nail * nail / 0.08f);
    }
    // Where this bone's outline lies over another part of the hand, a dark
    // crease parts them.
    float behind = 1e9f;
    for (const Bone& other : hand.bones) {
        if (other.digit != bone.digit) {
            behind = std::min(behind, SdBone(other, p));
        }
    }
    if (distance > -0.6f && behind < distance - 0.05f) {
        value *= Mix(0.62f, 1.0f, SmoothStep(-0.6f, 0, -distance));
    }
    return value + 0.02f * Fbm(p * 1.4f, 2, 81u);
}

struct Sleeve {
    Vec2 elbow, wrist;
    float elbowRadius, wristRadius;
};
constexpr Sleeve NearSleeve{{16, 151}, {35, 165.5f}, 9.5f, 7};
constexpr Sleeve FarSleeve{{170, 150}, {125, 165.5f}, 9, 7};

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
    float value = Shade(normal, {0.5f, 0.2f, 0.15f}) * Mix(1.05f, 0.6f, SmoothStep(30, 170, p.x));
    // A linen cuff shows at the wrist.
    const Vec2 along = (sleeve.wrist - sleeve.elbow) * (1 / Length(sleeve.wrist - sleeve.elbow));
    const float fromWrist = Dot(sleeve.wrist - p, along);
    const float cuff = SmoothStep(3.2f, 2.6f, fromWrist) * SmoothStep(-0.5f, 0.2f, fromWrist);
    value = Mix(value, Shade(normal, {0.9f, 0.35f}) * (0.85f + 0.15f * std::sin(Dot(p, {-along.y, along.x}) * 3)), cuff);
    return value + 0.025f * StrokeNoise(p, along, 7, 1.2f, 82u);
}

// Where the window's light, from the upper left, throws a shape's shadow.
constexpr Vec2 ShadowOffset{1.6f, 1.1f};

}  // namespace

void PaintArms(Canvas& canvas) {
    canvas.ForEach({1, 128, 193, 191}, [](Vec2 p, float& value) {
        // Shadows of hands and sleeves fall to the lower right on what lies below.
        const Vec2 shadowed = p - ShadowOffset;
        const float shadow = std::max(Coverage(std::min(SdHand(NearHand(), shadowed), SdHand(FarHand(), shadowed)), 0.7f),
                                      Coverage(std::min(SdSleeve(NearSleeve, shadowed), SdSleeve(FarSleeve, shadowed)), 1.5f));
        value *= 1 - 0.55f * shadow;
        for (const Sleeve* sleeve : {&NearSleeve, &FarSleeve}) {
            const float d = SdSleeve(*sleeve, p);
            if (d < 1) {
                float sleeveValue = ShadeSleeve(*sleeve, p);
                if (sleeve == &NearSleeve) {
                    // The window behind him edges the near sleeve.
                    sleeveValue += 0.2f * BackRim(d, OutwardNormal(p, [](Vec2 q) { return SdSleeve(NearSleeve, q); }));
                }
                Lay(value, sleeveValue, Coverage(d, 0.7f));
            }
        }
        for (const Hand* hand : {&NearHand(), &FarHand()}) {
            if (SdHand(*hand, p) > 0.5f) {
                continue;
            }
            // A dark line where the hand meets what lies around it.
            value *= 1 - 0.3f * Coverage(SdHand(*hand, p) - 0.25f, 0.3f);
            float distance = 0;
            if (const Bone* bone = BoneAt(*hand, p, distance)) {
                Lay(value, ShadeBone(*hand, *bone, p, distance), Coverage(distance, 0.2f));
            }
        }
    });
}

}  // namespace painter
