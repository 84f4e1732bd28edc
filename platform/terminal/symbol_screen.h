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
    std::string TooSmall(TerminalSize terminal);
    void Forget();

private:
    ColourDepth depth_;
    CellScreen cells_;
    std::optional<SymbolCanvas> canvas_;
    CellLayout layout_;
    bool drawn_ = false;  // the last picture is on the screen
    std::unique_ptr<Picture> last_ = std::make_unique<Picture>();
};
