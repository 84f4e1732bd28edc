// Thin strokes of paint laid over the canvas: beard strands, brows, lines.
#pragma once

#include "tools/painter/canvas.h"
#include "tools/painter/geometry.h"

namespace painter {

// A straight dab from a to b, `width` pixels across, of luminance `value`
// at opacity `opacity` (soft at its sides).
void LayStroke(Canvas& canvas, Vec2 a, Vec2 b, float width, float value, float opacity);

}  // namespace painter
