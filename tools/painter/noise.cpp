/*
 * Hashes integer lattice points with a seed into repeatable values and builds paint textures from
 * them. ValueNoise blends the four corners around a point; Fbm sums it over octaves, StrokeNoise
 * samples it in stretched coordinates, and CrackDistance scatters cell sites with the same hashes.
 * Only Prng keeps state, so its results depend on call order.
 */
#include "tools/painter/noise.h"

#include <algorithm>
#include <cmath>

namespace painter {

std::uint64_t Prng::Next() {
    state_ += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// The top 24 bits fit a float exactly, so rounding never lifts the result to 1.
float Prng::Uniform() { return static_cast<float>(Next() >> 40) / static_cast<float>(1u << 24); }

namespace {

std::uint32_t Hash(std::int32_t x, std::int32_t y, std::uint32_t seed) {
    std::uint32_t h = seed * 0x27D4EB2Du;
    h ^= static_cast<std::uint32_t>(x) * 0x85EBCA6Bu;
    h = (h << 13) | (h >> 19);
    h ^= static_cast<std::uint32_t>(y) * 0xC2B2AE35u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

// Hash to [0, 1).
float Unit(std::int32_t x, std::int32_t y, std::uint32_t seed) {
    return static_cast<float>(Hash(x, y, seed) >> 8) / static_cast<float>(1u << 24);
}

float Quintic(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }

}  // namespace

float ValueNoise(Vec2 p, std::uint32_t seed) {
    // Floor handles negative positions: -0.3 lies in cell -1 at fraction 0.7, where a plain cast
    // would give cell 0.
    const float fx = std::floor(p.x), fy = std::floor(p.y);
    const auto ix = static_cast<std::int32_t>(fx), iy = static_cast<std::int32_t>(fy);
    const float tx = Quintic(p.x - fx), ty = Quintic(p.y - fy);
    const float top = Mix(Unit(ix, iy, seed), Unit(ix + 1, iy, seed), tx);
    const float bottom = Mix(Unit(ix, iy + 1, seed), Unit(ix + 1, iy + 1, seed), tx);
    return 2 * Mix(top, bottom, ty) - 1;
}

float Fbm(Vec2 p, int octaves, std::uint32_t seed) {
    float sum = 0, amplitude = 0.5f, total = 0;
    for (int octave = 0; octave < octaves; ++octave) {
        sum += amplitude * ValueNoise(p, seed + static_cast<std::uint32_t>(octave) * 101u);
        total += amplitude;
        // Turn each octave a little so the lattice does not line up.
        p = Rotate(p, 0.5f) * 2.03f;
        amplitude *= 0.5f;
    }
    // Dividing by the summed weights (0.75 for two octaves) keeps the range; octaves must be at
    // least 1, or this is 0 / 0.
    return sum / total;
}

float StrokeNoise(Vec2 p, Vec2 direction, float length, float width, std::uint32_t seed) {
    const Vec2 across{-direction.y, direction.x};
    // With length 10 and width 1.4, one noise unit spans ten pixels along the stroke but 1.4
    // across it.
    const Vec2 q{Dot(p, direction) / length, Dot(p, across) / width};
    return 0.7f * ValueNoise(q, seed) + 0.3f * ValueNoise(q * 2.1f, seed + 7u);
}

float CrackDistance(Vec2 p, float cell, std::uint32_t seed) {
    const Vec2 q = p * (1 / cell);
    const auto ix = static_cast<std::int32_t>(std::floor(q.x));
    const auto iy = static_cast<std::int32_t>(std::floor(q.y));
    float nearest = 1e9f, second = 1e9f;
    for (std::int32_t dy = -1; dy <= 1; ++dy) {
        for (std::int32_t dx = -1; dx <= 1; ++dx) {
            const Vec2 site{static_cast<float>(ix + dx) + Unit(ix + dx, iy + dy, seed),
                            static_cast<float>(iy + dy) + Unit(ix + dx, iy + dy, seed + 1u)};
            const float d = Length(q - site);
            if (d < nearest) {
                second = nearest;
                nearest = d;
            } else if (d < second) {
                second = d;
            }
        }
    }
    // Zero where the two nearest sites are equally far, on the border between their cells.
    // Distances 0.3 and 0.5 with cell 7.5 give 0.75 pixels.
    return (second - nearest) * 0.5f * cell;
}

}  // namespace painter
