/*
 * Turns the rectangles of a selection into two results: the totals of its amount cells and the
 * text copied from it. Both take the distinct rows from the same merging of row ranges, so blocks
 * side by side count or copy a shared row once. Cells are read only through the caller's reader,
 * by shown position, and amounts are recognised from their text. Nothing is kept between calls.
 */
#include "gui/table_selection.hpp"

#include <algorithm>
#include <set>
#include <utility>

#include "gui/table_order.hpp"

namespace veltora::gui {
namespace {

// The rows holding a selected cell, as ascending runs [first, last] that neither touch nor overlap.
std::vector<std::pair<std::size_t, std::size_t>> row_runs(const std::vector<CellBlock>& blocks) {
    // Rows 5-6, 2-4 and 9-9 sort to 2-4, 5-6, 9-9 and merge into 2-6 and 9-9.
    std::vector<std::pair<std::size_t, std::size_t>> runs;
    for (const CellBlock& b : blocks) runs.emplace_back(b.top, b.bottom);
    std::ranges::sort(runs);
    std::vector<std::pair<std::size_t, std::size_t>> merged;
    for (const auto& run : runs) {
        // The + 1 also joins runs that merely touch; sorting first means only the last merged run
        // can meet the next one.
        if (!merged.empty() && run.first <= merged.back().second + 1) {
            // The maximum matters when a run lies inside the previous one: 2-9 followed by 3-4
            // must still end at 9.
            merged.back().second = std::max(merged.back().second, run.second);
        } else {
            merged.push_back(run);
        }
    }
    return merged;
}

std::string label_of(const TableColumn& column) {
    std::string label = column.title;
    if (constexpr std::string_view unit = " (RON)"; label.ends_with(unit)) label.resize(label.size() - unit.size());
    return label;
}

bool selected(const std::vector<CellBlock>& blocks, std::size_t row, std::size_t column) {
    return std::ranges::any_of(blocks, [&](const CellBlock& b) {
        return b.top <= row && row <= b.bottom && b.left <= column && column <= b.right;
    });
}

}  // namespace

TableSelection summarise_selection(TableId table, const std::vector<TableColumn>& columns,
                                   const std::optional<AmountSides>& sides, const std::vector<CellBlock>& blocks,
                                   const CellText& cell) {
    TableSelection summary{.table = table};
    for (const auto& [first, last] : row_runs(blocks)) summary.rows += last - first + 1;
    // One sum per amount column, in column order; the split column gives two.
    std::vector<std::size_t> first_sum_of(columns.size(), 0);
    for (std::size_t c = 0; c < columns.size(); ++c) {
        if (columns[c].kind != ColumnKind::Amount) continue;
        first_sum_of[c] = summary.sums.size();
        if (sides && sides->amount_column == c) {
            summary.sums.push_back({.label = "Debit"});
            summary.sums.push_back({.label = "Credit"});
        } else {
            summary.sums.push_back({.label = label_of(columns[c])});
        }
    }
    for (const CellBlock& b : blocks) {
        // Relies on blocks not overlapping: a cell in two blocks would be counted, and its amount
        // added, twice.
        summary.cells += (b.bottom - b.top + 1) * (b.right - b.left + 1);
        for (std::size_t c = b.left; c <= b.right && c < columns.size(); ++c) {
            if (columns[c].kind != ColumnKind::Amount) continue;
            const bool split = sides && sides->amount_column == c;
            for (std::size_t r = b.top; r <= b.bottom; ++r) {
                const auto amount = amount_in_cell(cell(r, c));
                if (!amount) continue;
                const auto add = [&](SelectionSum& to) {
                    ++to.cells;
                    to.sum += *amount;
                };
                if (!split) {
                    add(summary.sums[first_sum_of[c]]);
                    continue;
                }
                // The two tests are independent, so a row may add to both sums, or to neither when
                // no side starts with the account.
                if (cell(r, sides->debit_column).starts_with(sides->account)) add(summary.sums[first_sum_of[c]]);
                if (cell(r, sides->credit_column).starts_with(sides->account)) add(summary.sums[first_sum_of[c] + 1]);
            }
        }
    }
    return summary;
}

std::string selection_text(const std::vector<TableColumn>& columns, const std::vector<CellBlock>& blocks,
                           const CellText& cell) {
    // Without blocks the whole-row test below would hold vacuously and copy a lone header.
    if (blocks.empty() || columns.empty()) return {};
    const bool whole_rows =
        std::ranges::all_of(blocks, [&](const CellBlock& b) { return b.left == 0 && b.right + 1 >= columns.size(); });
    std::vector<std::size_t> shown_columns;
    if (whole_rows) {
        for (std::size_t c = 0; c < columns.size(); ++c) shown_columns.push_back(c);
    } else {
        // The set drops columns repeated across blocks and yields them in ascending order,
        // whatever order the blocks come in.
        std::set<std::size_t> chosen;
        for (const CellBlock& b : blocks) {
            for (std::size_t c = b.left; c <= b.right && c < columns.size(); ++c) chosen.insert(c);
        }
        shown_columns.assign(chosen.begin(), chosen.end());
    }
    std::string text;
    // A flag rather than a test for empty text: a first line made of one empty cell still needs
    // its line break before the second.
    bool first_line = true;
    const auto add_line = [&](const auto& field_of) {
        if (!first_line) text += '\n';
        first_line = false;
        for (std::size_t i = 0; i < shown_columns.size(); ++i) {
            if (i > 0) text += '\t';
            text += field_of(shown_columns[i]);
        }
    };
    if (whole_rows) add_line([&](std::size_t c) { return columns[c].title; });
    for (const auto& [first, last] : row_runs(blocks)) {
        for (std::size_t r = first; r <= last; ++r) {
            // With cells (0,0) and (1,2) selected, columns 0 and 2 are shown, and each row leaves
            // the other's field empty.
            add_line([&](std::size_t c) { return whole_rows || selected(blocks, r, c) ? cell(r, c) : std::string(); });
        }
    }
    return text;
}

}  // namespace veltora::gui
