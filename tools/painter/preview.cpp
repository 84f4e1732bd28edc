/*
 * Keeps a 320 x 200 screen of palette entries in memory, copies regions of the painted sheets onto
 * it and saves its successive states as RGB pictures. WritePreviews owns the one screen buffer:
 * Apply changes it and WriteScreen only reads it, so each picture holds the copies made so far.
 * The first write that reports an error ends the run, and its text is returned.
 */
#include "tools/painter/preview.h"

#include <cstdint>
#include <vector>

#include "artwork/sheet_layout.h"
#include "platform/image/png_image.h"
#include "tools/painter/indexed_colour.h"

namespace painter {

namespace {

constexpr int ScreenWidth = 320, ScreenHeight = 200;

// The sheet is borrowed, so it must outlive the copy. The region's right and bottom are exclusive.
struct Copy {
    const std::vector<std::uint8_t>* sheet;
    Region region;
    int destX, destY;
};

void Apply(std::vector<std::uint8_t>& screen, const Copy& copy) {
    for (int y = copy.region.top; y < copy.region.bottom; ++y) {
        for (int x = copy.region.left; x < copy.region.right; ++x) {
            const int sx = copy.destX + x - copy.region.left, sy = copy.destY + y - copy.region.top;
            // Rows past the bottom are dropped: a region placed at row 182 shows at most 18 rows.
            // Columns are not tested, so the caller must keep them within 0 to 319.
            if (sy < ScreenHeight) {
                screen[static_cast<std::size_t>(sy * ScreenWidth + sx)] =
                    (*copy.sheet)[static_cast<std::size_t>(y) * SheetWidth + static_cast<std::size_t>(x)];
            }
        }
    }
}

std::string WriteScreen(const std::vector<std::uint8_t>& screen, const std::string& path, int enlargement) {
    const std::vector<std::uint8_t> palette = ScenePaletteRgb();
    const int width = ScreenWidth * enlargement, height = ScreenHeight * enlargement;
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width * height) * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Integer division repeats each screen pixel: at enlargement 4, columns 8 to 11 all
            // read screen column 2.
            const std::size_t entry = screen[static_cast<std::size_t>((y / enlargement) * ScreenWidth + x / enlargement)];
            for (std::size_t k = 0; k < 3; ++k) {
                rgb[static_cast<std::size_t>(y * width + x) * 3 + k] = palette[entry * 3 + k];
            }
        }
    }
    return WriteRgbPng(path, width, height, rgb);
}

}  // namespace

std::string WritePreviews(const PaintedSheets& sheets, const std::string& directory) {
    std::vector<std::uint8_t> screen(static_cast<std::size_t>(ScreenWidth * ScreenHeight), 0);
    Apply(screen, {&sheets.a, SceneRegion, 65, 0});
    Apply(screen, {&sheets.a, CaptionRegion, 115, 182});
    const Copy frames[] = {{&sheets.a, Frame1Region, 88, 113},
                           {&sheets.a, Frame2Region, 88, 113},
                           {&sheets.b, Frame3Region, 88, 113}};
    std::string name = "opening";
    for (int step = 0;; ++step) {
        for (int enlargement : {1, 4}) {
            const std::string path =
                directory + "/" + name + (enlargement == 1 ? "" : "_x4") + ".png";
            if (std::string error = WriteScreen(screen, path, enlargement); !error.empty()) {
                return error;
            }
        }
        // Four screens are written but there are three frames, so the loop must leave here before
        // frames[3] is read.
        if (step == 3) {
            return "";
        }
        // Frames go on in order over what the last one left, as on screen.
        Apply(screen, frames[step]);
        name = "frame" + std::to_string(step + 1);
    }
}

}  // namespace painter
