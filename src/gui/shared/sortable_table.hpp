#pragma once
// Tables the operator can sort and whose cut is always said: the builders every view with a
// table uses, so the sort, the selection and the notices work the same in each.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gui/app_state.hpp"
#include "gui/element.hpp"
#include "gui/shared/table_contents.hpp"

namespace veltora::gui {

// The operator's sort of table `id` applied to `rows` (which stay as they are without one);
// returns it, for the element's header arrow.
std::optional<ColumnSort> apply_table_sort(const ViewerApp& app, TableId id, const std::vector<TableColumn>& columns,
                                           TableRows& rows);

// The first `limit` rows of table `id` in the operator's sort. A sort orders every row the state
// holds before the cut is taken: sorted by amount, the largest comes first even when it lay past
// the cut in the archives' order.
Element cut_sortable_table(const ViewerApp& app, TableId id, std::size_t limit);

// The order the account sheet's lines are shown in, and the sort it answers (the header's arrow):
// a sheet of up to kSheetSortedInView lines is sorted here, a longer one keeps the last order a
// worker computed for it (the archives' order before the first).
struct SheetOrder {
    std::shared_ptr<const RowOrder> positions;  // none: the archives' order
    std::optional<ColumnSort> sort;
};
SheetOrder shown_sheet_order(const ViewerApp& app, const TableSource& lines);

// The same for the rows of the audit check shown (`cells`, audit_table_source): a check of up to
// kSheetSortedInView rows is sorted here, a longer one keeps the order a worker computed for these
// cells (its own order before one came).
SheetOrder shown_audit_order(const ViewerApp& app, const TableSource& cells);

// The table of the audit check shown: its first `limit` rows in that order, cells read on demand
// from the report.
Element audit_findings_table(const ViewerApp& app, std::size_t limit);

// The account sheet: its first `shown` lines in that order, their cells read on demand from the
// state's lines, so a redraw costs the same for a thousand lines and for millions.
Element account_sheet_table(const ViewerApp& app, std::size_t shown);

// Gives every table with an id inside `element` the context menu entry "Exportă tabelul…".
void offer_table_export(const ViewerApp& app, Element& element);

// "Afișate primele 150 din 2000 de rânduri" when a list of `total` rows shows only `shown`;
// none when nothing was left out.
std::optional<Element> cut_rows_notice(const ViewerApp& app, std::uint64_t shown, std::uint64_t total);

// The table now on screen, whose selection the footer shows; None when the mode shows no table.
TableId shown_table(const ViewerApp& app);

// "3 celule selectate • Sumă: 150.00 RON" for the selection of the table shown; none without one.
std::optional<std::string> selection_status(const ViewerApp& app);

}  // namespace veltora::gui
