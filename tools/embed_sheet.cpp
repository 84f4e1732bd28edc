// Build step: turns a 320 x 200 indexed PNG into a C++ file that defines one
// picture sheet as a 64 KB constant array, the picture followed by zeros.
//
//   embed_sheet INPUT.png NAME OUTPUT.cpp
#include <cstdio>
#include <fstream>
#include <string>

#include "artwork/sheet_layout.h"
#include "platform/image/png_image.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: embed_sheet INPUT.png NAME OUTPUT.cpp\n");
        return 2;
    }
    const std::string input = argv[1];
    const std::string name = argv[2];
    IndexedImage image;
    if (std::string error = ReadIndexedPng(input, image); !error.empty()) {
        std::fprintf(stderr, "embed_sheet: %s\n", error.c_str());
        return 1;
    }
    if (image.width != SheetWidth || image.height != SheetHeight) {
        std::fprintf(stderr, "embed_sheet: %s is %d x %d, a sheet is %d x %d\n", input.c_str(),
                     image.width, image.height, SheetWidth, SheetHeight);
        return 1;
    }
    std::ofstream out(argv[3]);
    out << "// Generated from " << input << " by embed_sheet; edit the PNG, not this file.\n"
        << "#include \"artwork/sheets.h\"\n\n"
        << "alignas(16) const std::uint8_t " << name << "[65536] = {";
    for (std::size_t i = 0; i < image.indices.size(); ++i) {
        out << (i % 32 == 0 ? "\n" : "") << static_cast<int>(image.indices[i]) << ',';
    }
    out << "\n};\n";
    out.close();
    if (!out) {
        std::fprintf(stderr, "embed_sheet: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
