// The picture in character cells on the terminal: chafa draws the cells,
// CellScreen writes those that changed. An unchanged picture costs nothing,
// not even chafa's colour matching. Where the terminal takes a palette, its
// table follows the picture's colours as the DAC's do: a change of them is
// a load of the table (OSC 4), and only the cells whose entry changed are
// written again.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/terminal/cell_layout.h"
#include "platform/terminal/cell_screen.h"
#include "platform/terminal/symbol_canvas.h"

class SymbolScreen {
public:
    // `palette`: whether the terminal's table is set to the picture's
    // colours (entries 16-255 in 256 colours, 0-15 in 16).
    explicit SymbolScreen(ColourDepth depth, bool palette = false, DitherChoice dither = DitherChoice::Automatic);

    std::string Update(const Picture& picture, const CellLayout& layout);
    // Gives the terminal its own table back first, for the message's colours.
    std::string TooSmall(TerminalSize terminal);
    void Forget();

private:
    ColourDepth depth_;
    std::optional<TerminalPalette> palette_;
    bool paletteLoaded_ = false;
    DitherChoice dither_;
    CellScreen cells_;
    std::optional<SymbolCanvas> canvas_;
    CellLayout layout_;
    bool drawn_ = false;  // the last picture is on the screen
    std::unique_ptr<Picture> last_ = std::make_unique<Picture>();
};
