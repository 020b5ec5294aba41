#pragma once
// What the operator's selected cells of a table add up to and what Ctrl+C copies of them, from the
// selection's blocks and the cells as shown. Kept apart from the Qt host so both are plain
// functions of values: the host hands the blocks of its selection model and a reader of its cells.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "gui/element.hpp"
#include "gui/table_identity.hpp"

namespace veltora::gui {

// A rectangle of selected cells: rows as shown, both ends included. Blocks do not overlap.
struct CellBlock {
    std::size_t top = 0;
    std::size_t bottom = 0;
    std::size_t left = 0;
    std::size_t right = 0;
};

// The text of a cell as shown (row as shown, column below the table's column count).
using CellText = std::function<std::string(std::size_t row, std::size_t column)>;

// Count of cells and rows, and one exact sum per amount column (or per side, with `sides`), of the
// amount cells among the selected ones; cells without an amount ("-", empty) count but add nothing.
TableSelection summarise_selection(TableId table, const std::vector<TableColumn>& columns,
                                   const std::optional<AmountSides>& sides, const std::vector<CellBlock>& blocks,
                                   const CellText& cell);

// What Ctrl+C puts on the clipboard: when every block spans whole rows, the header and those rows;
// otherwise only the selected cells, row by row in the order shown, one tab-separated field per
// column holding a selected cell (empty where that row's cell is not selected), without the header.
// Lines are joined by "\n" with no trailing line break; empty for no selection.
std::string selection_text(const std::vector<TableColumn>& columns, const std::vector<CellBlock>& blocks,
                           const CellText& cell);

}  // namespace veltora::gui
