#include "platform/terminal/symbol_screen.h"

#include <cstring>

std::string SymbolScreen::Update(const Picture& picture, const CellLayout& layout) {
    if (drawn_ && layout == layout_ && picture.rgb == last_->rgb && picture.width == last_->width) {
        return "";
    }
    if (!canvas_ || layout.columns != layout_.columns || layout.rows != layout_.rows) {
        canvas_.emplace(layout.columns, layout.rows, depth_);
        canvas_->Draw(picture);
    } else {
        canvas_->Draw(picture, CellsUnder(picture, ChangedArea(*last_, picture), layout.columns, layout.rows));
    }
    layout_ = layout;
    *last_ = picture;
    drawn_ = true;
    return cells_.Update(canvas_->Cells(), layout);
}

std::string SymbolScreen::TooSmall(TerminalSize terminal) {
    drawn_ = false;
    return cells_.TooSmall(terminal);
}

void SymbolScreen::Forget() {
    drawn_ = false;
    cells_.Forget();
}
