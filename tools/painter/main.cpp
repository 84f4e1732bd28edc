// The painter: paints the portrait, its three animation frames and the
// caption, and writes the two picture sheets as 8-bit indexed PNGs.
//
//   painter ARTWORK_DIR [PREVIEW_DIR]
//
// The same source always gives the same bytes: nothing depends on the time
// or the machine, and the noise follows from fixed seeds.
#include <cstdio>
#include <string>

#include "artwork/sheet_layout.h"
#include "platform/image/png_image.h"
#include "tools/painter/indexed_colour.h"
#include "tools/painter/preview.h"
#include "tools/painter/sheet_painting.h"

namespace {

std::string WriteSheet(const std::string& path, const std::vector<std::uint8_t>& entries) {
    IndexedImage image;
    image.width = SheetWidth;
    image.height = SheetHeight;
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
    for (const auto& [name, entries] : {std::pair{"sheet_a.png", &sheets.a}, std::pair{"sheet_b.png", &sheets.b}}) {
        if (std::string error = WriteSheet(artwork + "/" + name, *entries); !error.empty()) {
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
