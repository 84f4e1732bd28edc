// The parts of the portrait, painted back to front by PaintScene.
#pragma once

#include "tools/painter/canvas.h"
#include "tools/painter/geometry.h"
#include "tools/painter/stage.h"

namespace painter {

void PaintBackdrop(Canvas& canvas);
void PaintCoat(Canvas& canvas);
void PaintHead(Canvas& canvas);
void PaintBeard(Canvas& canvas);
void PaintLedge(Canvas& canvas);
void PaintBook(Canvas& canvas, const Stage& stage);
void PaintArms(Canvas& canvas);
void PaintBird(Canvas& canvas, const Stage& stage);
// Craquelure, canvas grain and the vignette over everything.
void FinishSurface(Canvas& canvas);

// Where a point of the head, in its own units and frame (x toward the
// sitter's left, y down, z out of his face), shows in the picture.
Vec2 HeadPoint(Vec3 head);

// How much of the window's light reaches a point of the wall or the room
// in front of it: 1 beside the window, falling off across the picture.
float WindowGlow(Vec2 p);

// The beard's outline, which also shades the coat below it.
float SdBeard(Vec2 p);

// Composites `value` over `under` with opacity `alpha`.
inline void Lay(float& under, float value, float alpha) { under = Mix(under, value, Clamp01(alpha)); }

}  // namespace painter
