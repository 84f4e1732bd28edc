/*
 * Widens the palette's 768 components in order, so a component of 32, say, becomes 128 | 2 = 130.
 */
#include "tools/painter/indexed_colour.h"

#include "artwork/scene_palette.h"

namespace painter {

std::vector<std::uint8_t> ScenePaletteRgb() {
    std::vector<std::uint8_t> rgb(768);
    for (std::size_t i = 0; i < rgb.size(); ++i) {
        rgb[i] = static_cast<std::uint8_t>(ScenePalette[i] << 2 | ScenePalette[i] >> 4);
    }
    return rgb;
}

}  // namespace painter
