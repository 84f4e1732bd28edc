// The key light from the arched window at the upper left, a little behind
// the sitter, and the shading rules every form uses.
#pragma once

#include "tools/painter/geometry.h"

namespace painter {

// Unit vector toward the light: up and to the left, more from the side than
// from in front.
inline const Vec3 KeyLight = Normalize({-0.7f, -0.5f, 0.5f});

struct Material {
    float albedo;        // luminance of the surface under full light
    float ambient;       // share of the albedo seen in full shadow
    float rim = 0.0f;    // thin light along the edges turned toward the window
    float gloss = 0.0f;  // small highlight where the surface faces the light
};

// Lambert shading of a surface with unit normal `normal`; `lit` is the
// share of the key light that reaches it past whatever casts a shadow.
float Shade(Vec3 normal, const Material& material, float lit = 1.0f);

// A thin edge of light just inside a silhouette, on the outline that faces
// the window behind and to the left: `distance` is the shape's (negative
// inside), `outward` its unit normal in the picture.
float BackRim(float distance, Vec2 outward);

// A rounded rise inside a shape: 0 on the outline, `height` at `depth`
// pixels inside (distance is negative inside).
float Dome(float distance, float depth, float height);

// The unit normal of a height field z = height(p), by central differences.
template <typename Height>
Vec3 HeightNormal(Vec2 p, Height&& height, float step = 0.25f) {
    const float dx = height(Vec2{p.x + step, p.y}) - height(Vec2{p.x - step, p.y});
    const float dy = height(Vec2{p.x, p.y + step}) - height(Vec2{p.x, p.y - step});
    return Normalize({-dx, -dy, 2 * step});
}

}  // namespace painter
