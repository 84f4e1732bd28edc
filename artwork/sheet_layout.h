// Where things lie in the two picture sheets (320 x 200, one palette index
// per byte, row after row), and the regions the program copies from them.
#pragma once

#include <cstdint>

#include "artwork/region.h"

inline constexpr std::uint16_t SheetWidth = 320;
inline constexpr std::uint16_t SheetHeight = 200;
inline constexpr std::uint32_t SheetPictureBytes = 64000;
// Each sheet fills a 64 KB storage area of its own; the bytes after the
// picture are 0, so a wrapped offset stays inside the sheet's own area.
inline constexpr std::uint32_t SheetAreaBytes = 65536;

// Sheet A: the scene, frames 1 and 2 and the caption.
inline constexpr Region SceneRegion{1, 5, 194, 187};
inline constexpr Region CaptionRegion{195, 150, 300, 170};
inline constexpr Region Frame1Region{194, 1, 306, 70};
inline constexpr Region Frame2Region{194, 75, 306, 144};
// The part of SceneRegion that lands on screen rows 120-181.
inline constexpr Region SceneLowerRegion{1, 125, 194, 187};
// Sheet B: frame 3, one column narrower than the other two frames.
inline constexpr Region Frame3Region{1, 1, 112, 70};

// The painted areas; every other byte of a sheet is 0.
inline constexpr Region ScenePainting{1, 1, 193, 191};
inline constexpr Region Frame1Painting{194, 1, 306, 74};
inline constexpr Region Frame2Painting{194, 75, 306, 148};
inline constexpr Region Frame3Painting{1, 1, 113, 74};
inline constexpr Region CaptionLettering{196, 150, 290, 168};

// The sitter's head, cap to beard, in sheet A: what the desktop icons show.
// 84 x 70 pixels, which a VGA monitor showed square (each pixel 5:6).
inline constexpr Region HeadInScene{50, 10, 134, 80};
