// The stone ledge in front of the sitter, on which the book and hands rest.
#include <cmath>

#include "tools/painter/light.h"
#include "tools/painter/noise.h"
#include "tools/painter/scene_parts.h"
#include "tools/painter/table_view.h"

namespace painter {

namespace {

constexpr float FrontDepth = -7;
constexpr float BackDepth = 44;

}  // namespace

void PaintLedge(Canvas& canvas) {
    const float backEdge = ToPicture({0, BackDepth, 0}).y;
    const float frontEdge = ToPicture({0, FrontDepth, 0}).y;
    canvas.ForEach({1, backEdge - 1, 193, 191}, [&](Vec2 p, float& value) {
        const Material stone{0.74f, 0.3f, 0, 0.03f};
        float shade;
        if (p.y < frontEdge) {
            shade = Shade(ToView({0, 0, 1}), stone);
            // The sitter's body darkens the back of the ledge.
            shade *= Mix(1.0f, 0.7f, SmoothStep(frontEdge, backEdge, p.y));
        } else {
            shade = Shade(ToView({0, -1, 0}), stone);
        }
        // The rounded front edge catches a line of light.
        shade += 0.12f * std::exp(-(p.y - frontEdge - 0.4f) * (p.y - frontEdge - 0.4f) / 0.5f);
        shade += 0.025f * Fbm(p * 0.5f, 4, 61u) + 0.012f * StrokeNoise(p, {1, 0.05f}, 12, 1, 62u);
        // The window's light falls across the ledge from the left, brightest
        // where the hands and the book lie.
        const Vec2 fromPool{(p.x - 70) / 80, (p.y - 168) / 34};
        shade *= Mix(1.2f, 0.45f, SmoothStep(0.2f, 1.4f, Length(fromPool)));
        Lay(value, shade, SmoothStep(backEdge - 0.5f, backEdge + 0.5f, p.y));
    });
}

}  // namespace painter
