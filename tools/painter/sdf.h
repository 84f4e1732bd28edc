// Signed distance functions: negative inside a shape, in sheet pixels.
#pragma once

#include <span>

#include "tools/painter/geometry.h"

namespace painter {

float SdCircle(Vec2 p, Vec2 centre, float radius);
// Close to the true distance near the outline, which is all the shading uses.
float SdEllipse(Vec2 p, Vec2 centre, Vec2 radii);
// A stroke from a to b whose radius goes from ra to rb.
float SdCapsule(Vec2 p, Vec2 a, Vec2 b, float ra, float rb);
float SdPolygon(Vec2 p, std::span<const Vec2> corners);
// Solids for the forms modelled in depth.
float SdSphere(Vec3 p, Vec3 centre, float radius);
// A bound close to the true distance, good enough to march a ray by.
float SdEllipsoid(Vec3 p, Vec3 centre, Vec3 radii);
float SdCapsule(Vec3 p, Vec3 a, Vec3 b, float ra, float rb);

// Union and intersection whose seams are rounded over a width of about k.
float SmoothUnion(float a, float b, float k);
float SmoothIntersection(float a, float b, float k);
// Carves b out of a, rounding the rim over about k.
inline float SmoothSubtraction(float a, float b, float k) { return SmoothIntersection(a, -b, k); }

// The unit direction out of a shape at p, by central differences of its
// distance function.
template <typename Distance>
Vec2 OutwardNormal(Vec2 p, Distance&& distance, float step = 0.5f) {
    const Vec2 gradient{distance(Vec2{p.x + step, p.y}) - distance(Vec2{p.x - step, p.y}),
                        distance(Vec2{p.x, p.y + step}) - distance(Vec2{p.x, p.y - step})};
    const float length = Length(gradient);
    return length > 0 ? gradient * (1 / length) : Vec2{0, 0};
}

// How much of a sample lies inside, with the outline softened over
// `softness` pixels on either side.
inline float Coverage(float distance, float softness) {
    return 1 - SmoothStep(-softness, softness, distance);
}

}  // namespace painter
