// Pictures for looking at the artwork as the program will show it: the
// opening screen and the screen with each frame in place, at 1:1 and 4x.
#pragma once

#include <string>

#include "tools/painter/sheet_painting.h"

namespace painter {

// Writes opening.png, frame1.png ... frame3.png and their *_x4.png
// enlargements into `directory`; returns what went wrong, or "".
std::string WritePreviews(const PaintedSheets& sheets, const std::string& directory);

}  // namespace painter
