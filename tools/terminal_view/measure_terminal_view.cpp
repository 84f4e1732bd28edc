// Measures how near a terminal's picture is to the true one, as a viewer
// sees it (see view_error.h): from the program's output to the terminal,
// up to where it gives the terminal back (recorded, say, by script(1)), or
// from what tmux capture-pane -e printed of a pane.
//   measure_terminal_view PICTURE.png COLUMNSxROWS (--output | --capture) FILE [SEEN.png]
// prints "near N far N", the mean ΔE up close and from across the desk, and
// writes the picture as seen (before the blur) to SEEN.png if given.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "picture_file.h"
#include "platform/image/png_image.h"
#include "platform/terminal/cell_layout.h"
#include "view_error.h"

int main(int argc, char** argv) {
    int columns = 0, rows = 0;
    const std::string kind = argc >= 5 ? argv[3] : "";
    if ((argc != 5 && argc != 6) || std::sscanf(argv[2], "%dx%d", &columns, &rows) != 2 || columns <= 0 || rows <= 0 ||
        (kind != "--output" && kind != "--capture")) {
        std::fprintf(stderr, "usage: measure_terminal_view PICTURE.png COLUMNSxROWS (--output | --capture) FILE [SEEN.png]\n");
        return 2;
    }
    const auto truth = ReadPicture(argv[1]);
    std::ifstream file(argv[4], std::ios::binary);
    if (!truth || !file) {
        std::fprintf(stderr, "measure_terminal_view: cannot read %s\n", !truth ? argv[1] : argv[4]);
        return 1;
    }
    std::stringstream bytes;
    bytes << file.rdbuf();
    AnsiScreen screen(columns, rows);
    if (kind == "--capture") {
        screen.ApplyCapture(bytes.str());
    } else {
        const std::string output = bytes.str();
        screen.Apply(std::string_view(output).substr(0, output.find("\x1B[?1049l")));
    }
    const CellLayout layout = FitPicture({columns, rows}, AspectChoice::Monitor);
    const ViewedPixels seen = ViewOf(screen, {layout.left, layout.top, layout.columns, layout.rows});
    if (!seen.unknownSymbols.empty()) {
        std::fprintf(stderr, "measure_terminal_view: %zu cells with symbols not modelled (drawn as spaces), "
                             "the first '%s'\n", seen.unknownSymbols.size(), seen.unknownSymbols.front().c_str());
    }
    if (argc == 6) {
        if (const std::string error = WriteRgbPng(argv[5], seen.width, seen.height, seen.rgb); !error.empty()) {
            std::fprintf(stderr, "measure_terminal_view: %s\n", error.c_str());
            return 1;
        }
    }
    const ViewError error = MeasureView(seen, *truth);
    std::printf("near %.2f far %.2f\n", error.near, error.far);
    return 0;
}
