/*
 * Turns a picture into the text that brings the terminal's cells up to date: the canvas matches
 * the cells, then the cell screen writes them out.
 */
#include "platform/terminal/symbol_screen.h"

#include <cstring>

std::string SymbolScreen::Update(const Picture& picture, const CellLayout& layout) {
    if (drawn_ && layout == layout_ && picture.rgb == last_->rgb && picture.width == last_->width) {
        return "";
    }
    if (!canvas_ || layout.columns != layout_.columns || layout.rows != layout_.rows) {
        canvas_.emplace(layout.columns, layout.rows, depth_);
        canvas_->Draw(picture);
        unsettled_ = false;
    } else {
        // The changed area is measured against the last picture, so the copy below must come after
        // this.
        canvas_->Draw(picture, CellsUnder(picture, ChangedArea(*last_, picture), layout.columns, layout.rows));
        unsettled_ = depth_ != ColourDepth::TrueColour;
    }
    layout_ = layout;
    *last_ = picture;
    drawn_ = true;
    return cells_.Update(canvas_->Cells(), layout);
}

std::string SymbolScreen::Settle() {
    if (!unsettled_ || !drawn_ || !canvas_) {
        return "";
    }
    unsettled_ = false;
    canvas_->Draw(*last_);
    return cells_.Update(canvas_->Cells(), layout_);
}

std::string SymbolScreen::TooSmall(TerminalSize terminal) {
    // The canvas and the last picture stay, so the next update on the same grid redraws only what
    // changed.
    drawn_ = false;
    return cells_.TooSmall(terminal);
}

void SymbolScreen::Forget() {
    drawn_ = false;
    canvas_.reset();  // drawn anew, whole
    cells_.Forget();
}
