// Deterministic noise for paint texture: everything follows from the
// position and a seed, so every frame gets the same texture as the scene.
#pragma once

#include <cstdint>

#include "tools/painter/geometry.h"

namespace painter {

// A small seeded generator (splitmix64) for strand and stroke placement.
class Prng {
public:
    explicit Prng(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next();
    // Uniform in [0, 1).
    float Uniform();
    float Between(float low, float high) { return low + (high - low) * Uniform(); }

private:
    std::uint64_t state_;
};

// Smooth value noise in [-1, 1] with features about one unit apart.
float ValueNoise(Vec2 p, std::uint32_t seed);
// Fractal sum of value noise over `octaves`, about [-1, 1].
float Fbm(Vec2 p, int octaves, std::uint32_t seed);
// Noise stretched along `direction` (a unit vector): streaks like brush
// strokes, `length` long and `width` wide.
float StrokeNoise(Vec2 p, Vec2 direction, float length, float width, std::uint32_t seed);
// Distance to the nearest edge of a cell pattern with cells about `cell`
// pixels across: small along the cracks of old paint.
float CrackDistance(Vec2 p, float cell, std::uint32_t seed);

}  // namespace painter
