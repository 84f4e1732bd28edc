// How far what a viewer sees is from the true picture: both blurred (in
// linear light, a Gaussian), then compared in CIELAB, the mean ΔE over the
// picture. "Near" blurs by a quarter of a cell across and down (the view
// up close), "far" by a whole cell (from across the desk).
#pragma once

#include "platform/pc/vga/scan_out.h"
#include "viewed_screen.h"

struct ViewError {
    double near = 0;
    double far = 0;
};

// `seen` against `truth` scaled (by area) to the same size.
ViewError MeasureView(const ViewedPixels& seen, const Picture& truth);

// The terminal's cells where the picture is (the monitor's 4:3 layout of
// the screen's size), seen and measured against `truth`.
ViewError MeasureScreen(const AnsiScreen& screen, const Picture& truth);
