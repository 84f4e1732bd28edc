#include "platform/terminal/cell_layout.h"

#include "platform/kit/picture_fit.h"

CellLayout FitPicture(TerminalSize terminal, AspectChoice aspect) {
    if (terminal.columns < SmallestUsefulTerminal.columns || terminal.rows < SmallestUsefulTerminal.rows) {
        return {};
    }
    // A cell is two near-square halves, one over the other: counted in
    // cells, the picture's width for its height doubles.
    const Proportion shown = PictureProportion(aspect);
    const Rect place = FitProportion({terminal.columns, terminal.rows}, {2 * shown.across, shown.down});
    return {place.x, place.y, place.width, place.height};
}
