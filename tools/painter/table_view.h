// How the top of the ledge is seen: from in front and a little above and to
// the left. World points are (x across, y away from the viewer, z up) in
// pixels on the ledge top; the book, the hands' shadows and the bird use it.
#pragma once

#include "tools/painter/geometry.h"

namespace painter {

// The picture point of the world origin: the middle of the book's near edge.
inline constexpr Vec2 TableOrigin{78, 174};
inline constexpr float DepthRise = 0.55f;   // sine of the viewer's elevation
inline constexpr float HeightRise = 0.84f;  // its cosine
inline constexpr float DepthSkew = 0.2f;    // the far side shifts right

inline Vec2 ToPicture(Vec3 world) {
    return {TableOrigin.x + world.x + DepthSkew * world.y,
            TableOrigin.y - DepthRise * world.y - HeightRise * world.z};
}

// A world direction seen in the picture's frame (x right, y down, z out).
inline Vec3 ToView(Vec3 world) {
    return Normalize({world.x, -DepthRise * world.y - HeightRise * world.z,
                      -HeightRise * world.y + DepthRise * world.z});
}

// The world point at height `height` that shows at picture point p.
inline Vec3 OnPlaneAtHeight(Vec2 p, float height) {
    const float depth = (TableOrigin.y - HeightRise * height - p.y) / DepthRise;
    return {p.x - TableOrigin.x - DepthSkew * depth, depth, height};
}

// The world point at depth `depth` that shows at picture point p.
inline Vec3 OnPlaneAtDepth(Vec2 p, float depth) {
    const float height = (TableOrigin.y - DepthRise * depth - p.y) / HeightRise;
    return {p.x - TableOrigin.x - DepthSkew * depth, depth, height};
}

// The world point at across-position `x` that shows at picture point p.
inline Vec3 OnPlaneAtAcross(Vec2 p, float x) {
    const float depth = (p.x - TableOrigin.x - x) / DepthSkew;
    return {x, depth, (TableOrigin.y - DepthRise * depth - p.y) / HeightRise};
}

}  // namespace painter
