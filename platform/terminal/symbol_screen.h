// The picture in character cells on the terminal: chafa draws the cells,
// CellScreen writes those that changed. An unchanged picture costs nothing,
// not even chafa's colour matching.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/terminal/cell_layout.h"
#include "platform/terminal/cell_screen.h"
#include "platform/terminal/symbol_canvas.h"

class SymbolScreen {
public:
    explicit SymbolScreen(ColourDepth depth) : depth_(depth), cells_(depth) {}

    std::string Update(const Picture& picture, const CellLayout& layout);
    // The last picture drawn whole again. Error diffusion carries each
    // cell's error into the cells after it, so cells redrawn in parts (the
    // changed area only) drift from the whole picture's; once the picture
    // is still, this puts the whole one's cells on the screen, sending only
    // those that come out different.
    std::string Settle();
    // Whether Update drew only part of the picture, so Settle has work.
    bool Unsettled() const { return unsettled_; }
    std::string TooSmall(TerminalSize terminal);
    void Forget();

private:
    ColourDepth depth_;
    CellScreen cells_;
    std::optional<SymbolCanvas> canvas_;
    CellLayout layout_;
    bool drawn_ = false;  // the last picture is on the screen
    bool unsettled_ = false;
    std::unique_ptr<Picture> last_ = std::make_unique<Picture>();
};
