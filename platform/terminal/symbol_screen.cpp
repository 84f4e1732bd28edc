/*
 * Turns each new picture into the text that brings the terminal up to date. Update loads the
 * palette if it changed, has the canvas draw all cells or just those under the change, and passes
 * them to the cell screen. TooSmall and Forget drop part of this state, so that the next Update
 * writes again.
 */
#include "platform/terminal/symbol_screen.h"

#include <cstring>

SymbolScreen::SymbolScreen(ColourDepth depth, bool palette, DitherChoice dither)
    : depth_(depth), dither_(dither), cells_(depth) {
    if (palette) {
        palette_.emplace(depth == ColourDepth::Table16 ? 0 : 16, depth == ColourDepth::Table16 ? 16 : 240);
    }
}

std::string SymbolScreen::Update(const Picture& picture, const CellLayout& layout) {
    if (drawn_ && layout == layout_ && picture.rgb == last_->rgb && picture.width == last_->width) {
        return "";
    }
    std::string out;
    bool whole = !canvas_ || layout.columns != layout_.columns || layout.rows != layout_.rows;
    // Choose stands first so that it sees the picture even when the table must be loaded anyway.
    if (palette_ && (palette_->Choose(picture) || !paletteLoaded_)) {
        out = palette_->Load();
        paletteLoaded_ = true;
        whole = true;  // every cell matched anew
    }
    if (whole) {
        canvas_.emplace(layout.columns, layout.rows, depth_,
                        CellColouring{dither_, palette_ ? &*palette_ : nullptr});
        canvas_->Draw(picture);
    } else {
        // The change is measured against `last_`, so this must come before the new picture is
        // copied there.
        canvas_->Draw(picture, CellsUnder(picture, ChangedArea(*last_, picture), layout.columns, layout.rows));
    }
    layout_ = layout;
    *last_ = picture;
    drawn_ = true;
    return out + cells_.Update(canvas_->Cells(), layout);
}

std::string SymbolScreen::TooSmall(TerminalSize terminal) {
    // Keeps Update from returning early on an unchanged picture.
    drawn_ = false;
    std::string out;
    if (paletteLoaded_) {
        out = PaletteReset;
        paletteLoaded_ = false;
    }
    return out + cells_.TooSmall(terminal);
}

void SymbolScreen::Forget() {
    drawn_ = false;
    paletteLoaded_ = false;  // perhaps given back meanwhile
    canvas_.reset();  // drawn anew, whole
    cells_.Forget();
}
