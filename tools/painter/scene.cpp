/*
 * Builds one canvas for a stage and passes it through the part painters in turn; only the book and
 * the bird receive the stage.
 */
#include "tools/painter/scene.h"

#include "tools/painter/scene_parts.h"

namespace painter {

Canvas PaintScene(const Stage& stage) {
    Canvas canvas(SceneLeft, SceneTop, SceneRight, SceneBottom, 0.0f);
    PaintBackdrop(canvas);
    PaintCoat(canvas);
    PaintHead(canvas);
    PaintBeard(canvas);
    PaintLedge(canvas);
    PaintBook(canvas, stage);
    PaintArms(canvas);
    PaintBird(canvas, stage);
    FinishSurface(canvas);
    return canvas;
}

}  // namespace painter
