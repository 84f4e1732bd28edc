#include "platform/terminal/pixel_layout.h"

#include <algorithm>

PixelLayout FitPixels(TerminalSize terminal, CellPixels cell, int pictureWidth, int pictureHeight) {
    if (cell.width <= 0 || cell.height <= 0 || terminal.rows < 2) {
        return {};
    }
    const int width = terminal.columns * cell.width;
    const int height = (terminal.rows - 1) * cell.height;
    const int scale = std::min(width / pictureWidth, height / pictureHeight);
    if (scale < 1) {
        return {};
    }
    return {scale, (width - scale * pictureWidth) / 2 / cell.width, (height - scale * pictureHeight) / 2 / cell.height,
            cell};
}
