/*
 * Works out a picture's whole-number scale and centred cell position, or a zero-scale layout when
 * nothing fits.
 */
#include "platform/terminal/pixel_layout.h"

PixelLayout FitPixels(TerminalSize terminal, CellPixels cell, AspectChoice aspect, Size picture) {
    if (cell.width <= 0 || cell.height <= 0 || terminal.rows < 2) {
        return {};
    }
    const Size room{terminal.columns * cell.width, (terminal.rows - 1) * cell.height};
    const PixelScale scale = IntegerPixelScale(aspect, picture, room);
    if (scale.across < 1) {
        return {};
    }
    const Rect shown = Centre(room, {scale.across * picture.width, scale.down * picture.height});
    // Rounds down to a cell's corner: 37 pixels with 10-pixel cells gives column 3.
    return {scale, shown.x / cell.width, shown.y / cell.height, cell};
}
