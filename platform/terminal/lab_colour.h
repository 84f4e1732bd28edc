// Colours as a viewer sees their differences: CIELAB (D65), in which the
// distance between two colours (ΔE) is roughly how different they look.
#pragma once

#include <cstdint>

struct LabColour {
    float l = 0;
    float a = 0;
    float b = 0;
};

// From 8-bit sRGB.
LabColour LabFromRgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue);
// From packed 0xRRGGBB.
inline LabColour LabFromPacked(std::uint32_t rgb) {
    return LabFromRgb(static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                      static_cast<std::uint8_t>(rgb));
}
// From linear-light RGB, each 0 to 1 (for mixing colours as light mixes).
LabColour LabFromLinear(float red, float green, float blue);
// 8-bit sRGB to linear light, 0 to 1.
float LinearFromByte(std::uint8_t value);

// The squared distance (ΔE76 squared).
inline float SquaredDistance(const LabColour& x, const LabColour& y) {
    const float l = x.l - y.l, a = x.a - y.a, b = x.b - y.b;
    return l * l + a * a + b * b;
}
