#include "platform/terminal/cell_layout.h"

#include <algorithm>
#include <cmath>

CellLayout FitPicture(TerminalSize terminal, AspectChoice aspect) {
    if (terminal.columns < SmallestUsefulTerminal.columns || terminal.rows < SmallestUsefulTerminal.rows) {
        return {};
    }
    // Width over height of the picture as shown; half cells are the unit.
    const double shape = aspect == AspectChoice::Monitor ? 4.0 / 3.0 : 320.0 / 200.0;
    const int halfRows = 2 * terminal.rows;
    int columns = std::min(terminal.columns, static_cast<int>(std::floor(halfRows * shape)));
    int rows = std::min(terminal.rows, static_cast<int>(std::lround(columns / shape / 2.0)));
    rows = std::max(rows, 1);
    columns = std::max(columns, 1);
    return {(terminal.columns - columns) / 2, (terminal.rows - rows) / 2, columns, rows};
}
