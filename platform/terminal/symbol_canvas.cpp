#include "platform/terminal/symbol_canvas.h"

#include "platform/terminal/chafa_library.h"

namespace {

// Chafa's own cell, in its pixels.
constexpr int CellSide = 8;

}  // namespace

// Both pointers are references this class must release; config is set once by the constructor,
// canvas by the first Draw that has cells.
struct SymbolCanvas::Chafa {
    ChafaCanvasConfig* config = nullptr;
    // The canvas of the last rectangle drawn, kept while rectangles keep
    // that size (an animation's changes do).
    ChafaCanvas* canvas = nullptr;
    int columns = 0;
    int rows = 0;
};

// Rounds the near edges down and the far edges up, so every cell the area touches is included.
// With 320 pixels over 100 columns, x 10 and width 5 give left 3 and right 5: columns 3 and 4. The
// picture's size must not be zero.
PixelRect CellsUnder(const Picture& picture, PixelRect area, int columns, int rows) {
    const int left = area.x * columns / picture.width;
    const int top = area.y * rows / picture.height;
    const int right = ((area.x + area.width) * columns + picture.width - 1) / picture.width;
    const int bottom = ((area.y + area.height) * rows + picture.height - 1) / picture.height;
    return {left, top, right - left, bottom - top};
}

SymbolSet SymbolsFor(int columns, int rows) {
    // Half blocks suffice once each picture pixel has a column and half a row to itself, which for
    // 320 x 200 means 320 columns and 100 rows. Below that on either axis, the finer shapes are
    // used.
    return columns >= PictureWidth && 2 * rows >= PictureHeight ? SymbolSet::HalfBlocks : SymbolSet::FineBlocks;
}

SymbolCanvas::SymbolCanvas(int columns, int rows, ColourDepth depth, CellColouring colouring)
    : depth_(depth), palette_(colouring.palette), cells_{columns, rows, {}}, chafa_(new Chafa) {
    cells_.cells.resize(static_cast<std::size_t>(columns * rows));
    if (depth != ColourDepth::TrueColour && palette_ == nullptr) {
        dithered_.emplace(depth, colouring.dither);
    }
    const ChafaLibrary& chafa = RequireChafa();
    ChafaCanvasConfig* config = chafa.canvas_config_new();
    chafa.canvas_config_set_cell_geometry(config, CellSide, CellSide);
    // With a palette of the picture's colours chafa works in 24-bit and
    // each colour goes to the nearest entry after.
    chafa.canvas_config_set_canvas_mode(config, CHAFA_CANVAS_MODE_TRUECOLOR);
    // Chafa's preprocessing brightens and saturates what it is given as a
    // whole: the dark 16-colour portrait turned bright red and yellow, and a
    // rectangle drawn alone would be treated unlike the whole.
    chafa.canvas_config_set_preprocessing_enabled(config, FALSE);
    chafa.canvas_config_set_bg_color(config, 0x000000);
    ChafaSymbolMap* symbols = chafa.symbol_map_new();
    chafa.symbol_map_add_by_tags(
        symbols, SymbolsFor(columns, rows) == SymbolSet::HalfBlocks
                     ? static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_SPACE | CHAFA_SYMBOL_TAG_SOLID | CHAFA_SYMBOL_TAG_VHALF)
                     : static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_SPACE | CHAFA_SYMBOL_TAG_SOLID | CHAFA_SYMBOL_TAG_HALF |
                                                    CHAFA_SYMBOL_TAG_QUAD));
    chafa.canvas_config_set_symbol_map(config, symbols);
    chafa.symbol_map_unref(symbols);
    chafa_->config = config;
}

SymbolCanvas::~SymbolCanvas() {
    const ChafaLibrary& chafa = RequireChafa();
    if (chafa_->canvas != nullptr) {
        chafa.canvas_unref(chafa_->canvas);
    }
    chafa.canvas_config_unref(chafa_->config);
    delete chafa_;
}

const CellPicture& SymbolCanvas::Draw(const Picture& picture) {
    return Draw(picture, {0, 0, cells_.columns, cells_.rows});
}

const CellPicture& SymbolCanvas::Draw(const Picture& picture, PixelRect cells) {
    if (cells.Empty()) {
        return cells_;
    }
    if (dithered_) {
        dithered_->Draw(picture, cells_);
        return cells_;
    }
    const ChafaLibrary& chafa = RequireChafa();
    if (chafa_->canvas == nullptr || chafa_->columns != cells.width || chafa_->rows != cells.height) {
        if (chafa_->canvas != nullptr) {
            chafa.canvas_unref(chafa_->canvas);
        }
        chafa.canvas_config_set_geometry(chafa_->config, cells.width, cells.height);
        chafa_->canvas = chafa.canvas_new(chafa_->config);
        chafa_->columns = cells.width;
        chafa_->rows = cells.height;
    }
    const PixelRect pixels{cells.x * CellSide, cells.y * CellSide, cells.width * CellSide, cells.height * CellSide};
    if (!scaler_ || !scaler_->From(picture)) {
        scaler_.emplace(picture.width, picture.height, cells_.columns * CellSide, cells_.rows * CellSide);
    }
    scaler_->Scale(picture, pixels, pixels_);
    chafa.canvas_draw_all_pixels(chafa_->canvas, CHAFA_PIXEL_RGB8, pixels_.data(), pixels.width, pixels.height,
                                 pixels.width * 3);
    for (int row = 0; row < cells.height; ++row) {
        for (int column = 0; column < cells.width; ++column) {
            SymbolCell& cell =
                cells_.cells[static_cast<std::size_t>((cells.y + row) * cells_.columns + cells.x + column)];
            cell.symbol = chafa.canvas_get_char_at(chafa_->canvas, column, row);
            gint foreground = 0;
            gint background = 0;
            chafa.canvas_get_colors_at(chafa_->canvas, column, row, &foreground, &background);
            // Packed RGB, or with a palette its nearest entry. Negative means
            // transparent, which an opaque picture never is; black if it were.
            const auto key = [this](gint colour) {
                return colour < 0            ? Black(depth_)
                       : palette_ != nullptr ? palette_->Nearest(static_cast<std::uint32_t>(colour))
                                             : static_cast<ColourKey>(colour);
            };
            cell.foreground = key(foreground);
            cell.background = key(background);
        }
    }
    return cells_;
}
