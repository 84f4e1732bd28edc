#include "tools/painter/light.h"

#include <algorithm>
#include <cmath>

namespace painter {

float Shade(Vec3 normal, const Material& material, float lit) {
    const float diffuse = lit * std::max(0.0f, Dot(normal, KeyLight));
    float value = material.albedo * (material.ambient + (1 - material.ambient) * diffuse);
    if (material.rim > 0) {
        // The window stands a little behind the sitter: edges turned toward
        // it and out of the picture plane catch its light.
        const float edge = std::pow(1 - std::max(0.0f, normal.z), 3.0f);
        const float toward = std::max(0.0f, normal.x * KeyLight.x + normal.y * KeyLight.y);
        value += material.rim * edge * toward;
    }
    if (material.gloss > 0) {
        const Vec3 half = Normalize(KeyLight + Vec3{0, 0, 1});
        value += lit * material.gloss * std::pow(std::max(0.0f, Dot(normal, half)), 24.0f);
    }
    return value;
}

float BackRim(float distance, Vec2 outward) {
    const float facing = Clamp01(-0.8f * outward.x - 0.6f * outward.y);
    return facing * std::exp(-(distance + 1.2f) * (distance + 1.2f) / 1.8f);
}

float Dome(float distance, float depth, float height) {
    const float t = std::clamp(-distance / depth, 0.0f, 1.0f);
    // A quarter circle: steep at the outline, flat on top.
    return height * std::sqrt(1 - (1 - t) * (1 - t));
}

}  // namespace painter
