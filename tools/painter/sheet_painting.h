// Puts the painted scene, the three frames and the caption where the
// program copies them from in the two sheets.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/painter/canvas.h"
#include "tools/painter/stage.h"

namespace painter {

// A frame picture is 112 x 73 pixels; frame pixel (c, r) shows the book
// where the scene has its pixel (24 + c, 118 + r).
inline constexpr int FrameWidth = 112;
inline constexpr int FrameHeight = 73;
inline constexpr int FrameSceneLeft = 24;
inline constexpr int FrameSceneTop = 118;

struct PaintedSheets {
    std::vector<std::uint8_t> a;  // 320 x 200 palette entries, row after row
    std::vector<std::uint8_t> b;
    // The scene's head (HeadInScene) at the working resolution, Canvas::Scale
    // samples a pixel each way, as palette entries without dithering: the
    // large desktop icons are made from it.
    std::vector<std::uint8_t> head;
};

// The scene's sheet entries for one stage, 320 x 200 with only the scene's
// area painted.
std::vector<std::uint8_t> PaintSceneSheet(const Canvas& scene);

PaintedSheets PaintSheets();

}  // namespace painter
