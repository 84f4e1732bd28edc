/*
 * Converts sRGB bytes and linear light to CIELAB. Bytes go through a table of 256 linear values,
 * built on first use, then share LabFromLinear with colours that are already linear.
 */
#include "platform/terminal/lab_colour.h"

#include <array>
#include <cmath>

namespace {

float LabCurve(float t) {
    constexpr float Delta = 6.0F / 29.0F;
    // Below (6/29)^3, about 0.0089, a straight line replaces the cube root, which is infinitely
    // steep at zero. Black gives 4/29, so its lightness is 116 x 4/29 - 16 = 0.
    return t > Delta * Delta * Delta ? std::cbrt(t) : t / (3 * Delta * Delta) + 4.0F / 29.0F;
}

const std::array<float, 256>& LinearTable() {
    static const std::array<float, 256> table = [] {
        std::array<float, 256> values{};
        for (int i = 0; i < 256; ++i) {
            const float c = static_cast<float>(i) / 255.0F;
            values[static_cast<std::size_t>(i)] =
                c <= 0.04045F ? c / 12.92F : std::pow((c + 0.055F) / 1.055F, 2.4F);
        }
        return values;
    }();
    return table;
}

}  // namespace

float LinearFromByte(std::uint8_t value) { return LinearTable()[value]; }

LabColour LabFromLinear(float red, float green, float blue) {
    // To XYZ relative to the D65 white, then the L*a*b* curve.
    const float x = (0.4124F * red + 0.3576F * green + 0.1805F * blue) / 0.95047F;
    const float y = 0.2126F * red + 0.7152F * green + 0.0722F * blue;
    const float z = (0.0193F * red + 0.1192F * green + 0.9505F * blue) / 1.08883F;
    const float fx = LabCurve(x), fy = LabCurve(y), fz = LabCurve(z);
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

LabColour LabFromRgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return LabFromLinear(LinearFromByte(red), LinearFromByte(green), LinearFromByte(blue));
}
