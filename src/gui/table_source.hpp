#pragma once
// Cells of a long table read on demand. A table of a million lines cannot afford a string per
// cell on every redraw: its element names a source instead, the host asks it only for the rows in
// sight, and a sort is a permutation of row positions rather than a copy of the rows.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace veltora::gui {

// Immutable once made: the state, the element tree, the host's model and a sort running on a
// worker share one source, so none of them may see it change.
class TableSource {
public:
    virtual ~TableSource() = default;
    virtual std::size_t row_count() const = 0;
    // The text of a cell exactly as the window shows it; `row` in the source's own order, below
    // row_count(), `column` below the table's column count.
    virtual std::string cell(std::size_t row, std::size_t column) const = 0;
    // What the cells are read from: two sources of one identity hold the same cells, so the host
    // has nothing to redo when a redraw hands it a new source over the same lines.
    virtual const void* identity() const = 0;
};

// Row positions of a source in the order shown: entry r is the source row shown r-th.
using RowOrder = std::vector<std::uint32_t>;

// The rows a source-backed table shows: the first `shown` rows of `order`, or of the source's own
// order without one.
struct SourceRows {
    std::shared_ptr<const TableSource> cells;
    std::shared_ptr<const RowOrder> order;
    std::size_t shown = 0;

    std::size_t source_row(std::size_t row) const { return order ? (*order)[row] : row; }
    std::string cell(std::size_t row, std::size_t column) const { return cells->cell(source_row(row), column); }

    // The same cells in the same order: decided by identities and the row orders, never by reading
    // a cell (an order handed anew is compared as integers, which a memcmp does for a million rows
    // in well under a millisecond).
    bool same_as(const SourceRows& other) const {
        const void* mine = cells ? cells->identity() : nullptr;
        const void* theirs = other.cells ? other.cells->identity() : nullptr;
        if (mine != theirs || shown != other.shown) return false;
        if (order == other.order) return true;
        return order && other.order && *order == *other.order;
    }
};

}  // namespace veltora::gui
