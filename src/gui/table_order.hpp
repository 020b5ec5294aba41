#pragma once
// Orders a table's rows by the value of one column, and reads the amount a cell shows. Cells are
// the texts the views already built; each is read once into a key of its column's kind, then only
// the keys are compared, so 3,000 rows sort in a few milliseconds.
#include <cstddef>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "encoding/amount.hpp"
#include "gui/element.hpp"
#include "gui/table_source.hpp"

namespace veltora::gui {

// A permutation of the row positions: rows in the order `sort` asks for. Stable: rows with equal
// values keep their source order in both directions. Cells holding no value of the column's kind
// ("-", empty, a text in a date column) come after every valued one in both directions, in source
// order. A column outside the table leaves the source order.
std::vector<std::size_t> sorted_row_order(const std::vector<TableColumn>& columns,
                                          const std::vector<std::vector<std::string>>& rows, ColumnSort sort);

// The same order for the rows of a source (each cell of the sorted column read once, through the
// source), as row positions. Asked to stop, it returns at once whatever it has: the caller drops it.
RowOrder sorted_source_order(const std::vector<TableColumn>& columns, const TableSource& source, ColumnSort sort,
                             std::stop_token stop = {});

// The rows in that order.
void sort_rows(const std::vector<TableColumn>& columns, std::vector<std::vector<std::string>>& rows, ColumnSort sort);

// The sum an amount cell shows ("-12.34", "100.00"); none for "-", an empty cell or any other text.
std::optional<Amount> amount_in_cell(std::string_view cell);

}  // namespace veltora::gui
