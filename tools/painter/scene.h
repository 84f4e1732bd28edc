// The portrait: an old scholar behind a stone ledge, his hands by a book.
#pragma once

#include "tools/painter/canvas.h"
#include "tools/painter/stage.h"

namespace painter {

// The scene's painted area of sheet A: columns 1-192, rows 1-190.
inline constexpr int SceneLeft = 1, SceneTop = 1, SceneRight = 193, SceneBottom = 191;

// Paints the whole scene at working resolution for one stage of the book.
Canvas PaintScene(const Stage& stage);

}  // namespace painter
