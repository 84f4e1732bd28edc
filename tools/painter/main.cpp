// The painter: paints the portrait, its three animation frames and the
// caption, and writes the two picture sheets as 8-bit indexed PNGs.
//
//   painter ARTWORK_DIR [PREVIEW_DIR]
//
// Beside the sheets it writes head_large.png, the head at four times the
// sheet's resolution, for the large desktop icons.
//
// The same source always gives the same bytes: nothing depends on the time
// or the machine, and the noise follows from fixed seeds.
#include <cstdio>
#include <string>

#include "artwork/sheet_layout.h"
#include "platform/image/png_image.h"
#include "tools/painter/canvas.h"
#include "tools/painter/indexed_colour.h"
#include "tools/painter/preview.h"
#include "tools/painter/sheet_painting.h"

namespace {

std::string WriteIndexed(const std::string& path, int width, int height, const std::vector<std::uint8_t>& entries) {
    IndexedImage image;
    image.width = width;
    image.height = height;
    image.indices = entries;
    image.palette = painter::ScenePaletteRgb();
    return WriteIndexedPng(path, image);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: painter ARTWORK_DIR [PREVIEW_DIR]\n");
        return 2;
    }
    const std::string artwork = argv[1];
    const painter::PaintedSheets sheets = painter::PaintSheets();
    const struct {
        const char* name;
        int width, height;
        const std::vector<std::uint8_t>* entries;
    } files[] = {
        {"sheet_a.png", SheetWidth, SheetHeight, &sheets.a},
        {"sheet_b.png", SheetWidth, SheetHeight, &sheets.b},
        {"head_large.png", (HeadInScene.right - HeadInScene.left) * painter::Canvas::Scale,
         (HeadInScene.bottom - HeadInScene.top) * painter::Canvas::Scale, &sheets.head},
    };
    for (const auto& file : files) {
        if (std::string error = WriteIndexed(artwork + "/" + file.name, file.width, file.height, *file.entries);
            !error.empty()) {
            std::fprintf(stderr, "painter: %s\n", error.c_str());
            return 1;
        }
    }
    if (argc == 3) {
        if (std::string error = painter::WritePreviews(sheets, argv[2]); !error.empty()) {
            std::fprintf(stderr, "painter: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}
