// The folded paper bird: flat facets, each shaded by its own normal, with
// its wings hinged along the back so one value opens them.
#include <array>
#include <cmath>
#include <vector>

#include "tools/painter/light.h"
#include "tools/painter/scene_parts.h"
#include "tools/painter/sdf.h"

namespace painter {

namespace {

// Bird model units: x right, y up, z toward the viewer. The bird rises
// facing the viewer, head turned toward the light, wings hinged at its
// shoulders.
struct Facet {
    Vec3 a, b, c;
};

constexpr float ModelScale = 1.55f;

// A wing point given as if spread flat across the picture, swung back
// about the shoulder's upright axis: far back when folded, nearly flat
// when spread.
Vec3 Swing(Vec3 point, float rootX, float spread) {
    const float angle = Mix(1.30f, 0.15f, spread);
    const float out = point.x - rootX;
    return {rootX + out * std::cos(angle), point.y, point.z * std::cos(angle) - std::abs(out) * std::sin(angle)};
}

void AddWing(std::vector<Facet>& facets, float side, float spread) {
    const float root = 1.6f * side;
    const Vec3 shoulder{root, 3, 0.3f}, lower{1.8f * side, -2.5f, 0.3f};
    const Vec3 tip = Swing({19 * side, 9, 0}, root, spread);
    const Vec3 crease = Swing({9 * side, 2.5f, 1.8f}, root, spread);
    const Vec3 trailing = Swing({14 * side, -1.5f, 0}, root, spread);
    facets.push_back({shoulder, crease, lower});  // the root, where the wing meets the body
    facets.push_back({shoulder, tip, crease});
    facets.push_back({crease, tip, trailing});
    facets.push_back({lower, crease, trailing});
}

// Back to front, so later facets cover earlier ones.
std::vector<Facet> BirdFacets(float spread) {
    std::vector<Facet> facets;
    AddWing(facets, 1, spread);  // the far wing, on the shadowed side
    const Vec3 top{0, 4.5f, 0}, left{-2.9f, 0, 0}, right{2.9f, 0, 0}, bottom{0.3f, -5.5f, 0}, ridge{0, 0, 2.5f};
    // The tail fans out below the body.
    const Vec3 tailLeft{-3.2f, -9.6f, -0.5f}, tailMiddle{0.4f, -8.6f, 1.4f}, tailRight{3.8f, -9.2f, -0.5f};
    facets.push_back({bottom + Vec3{-1.2f, 2, 0}, tailLeft, tailMiddle});
    facets.push_back({bottom + Vec3{1.2f, 2, 0}, tailMiddle, tailRight});
    facets.push_back({top, left, ridge});
    facets.push_back({top, ridge, right});
    facets.push_back({left, bottom, ridge});
    facets.push_back({ridge, bottom, right});
    // The neck rises to a head bent toward the light, with a pointed beak.
    const Vec3 head{-1.4f, 11, 1};
    facets.push_back({top + Vec3{-1.5f, -0.6f, 0.5f}, head, top + Vec3{1.4f, -0.6f, 0.5f}});
    facets.push_back({head, {-6, 9.4f, 1.5f}, head + Vec3{0.6f, -2.8f, 0.6f}});
    AddWing(facets, -1, spread);  // the near wing, toward the light
    return facets;
}

// The bird banks a little, its near wing raised toward the light.
constexpr float Bank = 0.12f;

Vec2 ToPicture(Vec2 centre, Vec3 model) {
    const Vec2 banked = Rotate({model.x, model.y}, -Bank);
    return {centre.x + banked.x * ModelScale, centre.y - banked.y * ModelScale};
}

float ShadeFacet(const Facet& facet) {
    Vec3 normal = Normalize(Cross(facet.b - facet.a, facet.c - facet.a));
    normal = {normal.x, -normal.y, normal.z};  // model y is up, picture y is down
    if (normal.z < 0) {
        normal = normal * -1;  // paper looks the same from either side
    }
    return Shade(normal, {1.2f, 0.5f, 0.06f});
}

}  // namespace

void PaintBird(Canvas& canvas, const Stage& stage) {
    if (!stage.open) {
        return;
    }
    const Vec2 centre{81, Mix(155, 139, stage.birdRise)};
    // Its shadow on the pages below, softer the higher it flies.
    const Vec2 shadowCentre{centre.x + 5, 160};
    const float softness = Mix(1.5f, 4.0f, stage.birdRise);
    const Vec2 shadowRadii{Mix(8, 16, stage.wingSpread), Mix(3, 3.5f, stage.wingSpread)};
    canvas.ForEach({50, 150, 112, 172}, [&](Vec2 p, float& value) {
        value *= 1 - Mix(0.35f, 0.2f, stage.birdRise) * Coverage(SdEllipse(p, shadowCentre, shadowRadii), softness);
    });
    // The facets as the picture shows them, each with its tone; those seen
    // edge-on cover nothing.
    struct Shown {
        std::array<Vec2, 3> corners;
        float tone;
    };
    std::vector<Shown> shown;
    Bounds all{1e9f, 1e9f, -1e9f, -1e9f};
    for (const Facet& facet : BirdFacets(stage.wingSpread)) {
        const std::array<Vec2, 3> corners{ToPicture(centre, facet.a), ToPicture(centre, facet.b),
                                          ToPicture(centre, facet.c)};
        if (Cross(corners[1] - corners[0], corners[2] - corners[0]) != 0) {
            shown.push_back({corners, ShadeFacet(facet)});
            for (const Vec2 corner : corners) {
                all = {std::min(all.left, corner.x - 2), std::min(all.top, corner.y - 2),
                       std::max(all.right, corner.x + 2), std::max(all.bottom, corner.y + 2)};
            }
        }
    }
    // A thin dark edge round the whole bird parts its paper from the pages'.
    canvas.ForEach(all, [&](Vec2 p, float& value) {
        float distance = 1e9f;
        for (const Shown& facet : shown) {
            distance = std::min(distance, SdPolygon(p, facet.corners));
        }
        value *= 1 - 0.35f * SmoothStep(1.3f, 0.2f, distance);
    });
    for (const Shown& facet : shown) {
        canvas.ForEach(all, [&](Vec2 p, float& value) {
            const float distance = SdPolygon(p, facet.corners);
            if (distance < 0.5f) {
                // A fold line darkens each facet's edge a little.
                const float fold = 1 - 0.3f * SmoothStep(-0.45f, 0, distance);
                Lay(value, facet.tone * fold, Coverage(distance, 0.25f));
            }
        });
    }
}

}  // namespace painter
