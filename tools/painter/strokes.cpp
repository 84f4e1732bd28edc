/*
 * Blends a round-ended stroke into the canvas, treating it as a capsule of constant radius.
 */
#include "tools/painter/strokes.h"

#include <algorithm>

#include "tools/painter/scene_parts.h"
#include "tools/painter/sdf.h"

namespace painter {

void LayStroke(Canvas& canvas, Vec2 a, Vec2 b, float width, float value, float opacity) {
    // Paint reaches width / 2 + 0.3 from the line, so this box holds all of it: for width 2, 1.3
    // against 2.5.
    const float reach = width + 0.5f;
    const Bounds bounds{std::min(a.x, b.x) - reach, std::min(a.y, b.y) - reach,
                        std::max(a.x, b.x) + reach, std::max(a.y, b.y) + reach};
    const float radius = width / 2;
    canvas.ForEach(bounds, [&](Vec2 p, float& under) {
        const float distance = SdCapsule(p, a, b, radius, radius);
        if (distance < 0.3f) {
            Lay(under, value, opacity * Coverage(distance, 0.3f));
        }
    });
}

}  // namespace painter
