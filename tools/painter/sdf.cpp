/*
 * Computes signed distances from a point to flat and solid shapes, and blends such distances into
 * rounded unions and intersections. The functions keep no state. Ellipse radii and the blend width
 * k are used as divisors, so they must not be zero.
 */
#include "tools/painter/sdf.h"

#include <algorithm>
#include <cmath>

namespace painter {

float SdCircle(Vec2 p, Vec2 centre, float radius) { return Length(p - centre) - radius; }

float SdEllipse(Vec2 p, Vec2 centre, Vec2 radii) {
    const Vec2 q = p - centre;
    const float k0 = Length({q.x / radii.x, q.y / radii.y});
    const float k1 = Length({q.x / (radii.x * radii.x), q.y / (radii.y * radii.y)});
    // At the centre the quotient below would be 0 / 0; the nearest outline is the smaller radius
    // away, negative because the point is inside.
    if (k1 == 0) {
        return -std::min(radii.x, radii.y);
    }
    // With radii 4 and 2 and a point 6 to the right of the centre, k0 is 1.5 and k1 is 0.375,
    // which gives 2.
    return k0 * (k0 - 1) / k1;
}

float SdCapsule(Vec2 p, Vec2 a, Vec2 b, float ra, float rb) {
    const Vec2 pa = p - a, ba = b - a;
    const float lengthSquared = Dot(ba, ba);
    // h is how far along a to b the nearest point lies, clamped so that the ends are round. If a
    // and b coincide it is 0, leaving a circle of radius ra.
    const float h = lengthSquared > 0 ? Clamp01(Dot(pa, ba) / lengthSquared) : 0;
    return Length(pa - ba * h) - Mix(ra, rb, h);
}

// Needs at least one corner, and neighbouring corners, last and first included, must differ
// because the edge's squared length is a divisor.
float SdPolygon(Vec2 p, std::span<const Vec2> corners) {
    float distanceSquared = Dot(p - corners[0], p - corners[0]);
    float sign = 1;
    for (std::size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i, ++i) {
        const Vec2 e = corners[j] - corners[i];
        const Vec2 w = p - corners[i];
        const Vec2 b = w - e * Clamp01(Dot(w, e) / Dot(e, e));
        distanceSquared = std::min(distanceSquared, Dot(b, b));
        // Crossing count along a horizontal ray tells inside from outside.
        const bool above = p.y >= corners[i].y;
        // One end of an edge counts and the other does not, so a ray through a shared corner is
        // not counted for both edges by mistake.
        const bool belowNext = p.y < corners[j].y;
        const bool crosses = Cross(e, w) > 0;
        if ((above && belowNext && crosses) || (!above && !belowNext && !crosses)) {
            sign = -sign;
        }
    }
    return sign * std::sqrt(distanceSquared);
}

float SdSphere(Vec3 p, Vec3 centre, float radius) {
    const Vec3 q = p - centre;
    return std::sqrt(Dot(q, q)) - radius;
}

float SdEllipsoid(Vec3 p, Vec3 centre, Vec3 radii) {
    const Vec3 q = p - centre;
    const Vec3 scaled{q.x / radii.x, q.y / radii.y, q.z / radii.z};
    const Vec3 scaledTwice{scaled.x / radii.x, scaled.y / radii.y, scaled.z / radii.z};
    const float k0 = std::sqrt(Dot(scaled, scaled));
    const float k1 = std::sqrt(Dot(scaledTwice, scaledTwice));
    if (k1 == 0) {
        return -std::min(radii.x, std::min(radii.y, radii.z));
    }
    return k0 * (k0 - 1) / k1;
}

float SdCapsule(Vec3 p, Vec3 a, Vec3 b, float ra, float rb) {
    const Vec3 pa = p - a, ba = b - a;
    const float lengthSquared = Dot(ba, ba);
    const float h = lengthSquared > 0 ? Clamp01(Dot(pa, ba) / lengthSquared) : 0;
    const Vec3 off = pa - ba * h;
    return std::sqrt(Dot(off, off)) - Mix(ra, rb, h);
}

float SmoothUnion(float a, float b, float k) {
    // Once a and b differ by k or more, h is 0 or 1 and the result is the plain minimum. Where
    // they are equal, h is 0.5 and the result drops by k / 4.
    const float h = Clamp01(0.5f + 0.5f * (b - a) / k);
    return Mix(b, a, h) - k * h * (1 - h);
}

// Negating a distance swaps inside and outside, so this is the outside of the union of both
// outsides.
float SmoothIntersection(float a, float b, float k) { return -SmoothUnion(-a, -b, k); }

}  // namespace painter
