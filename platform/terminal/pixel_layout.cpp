#include "platform/terminal/pixel_layout.h"

#include <algorithm>

#include "platform/pc/scan_out.h"

PixelLayout FitPixels(TerminalSize terminal, CellPixels cell) {
    if (cell.width <= 0 || cell.height <= 0 || terminal.rows < 2) {
        return {};
    }
    const int width = terminal.columns * cell.width;
    const int height = (terminal.rows - 1) * cell.height;
    const int scale = std::min(width / PictureWidth, height / PictureHeight);
    if (scale < 1) {
        return {};
    }
    return {scale, (width - scale * PictureWidth) / 2 / cell.width, (height - scale * PictureHeight) / 2 / cell.height,
            cell};
}
