/*
 * Turns the viewer state into table elements in two ways: cut_sortable_table copies rows, sorts
 * them and then cuts, while the audit and account sheet tables hand over a cell source with an
 * optional order of positions. The wanted sort comes from app.table_sorts; the copied and audit
 * tables also translate app.row_focus, which counts in unsorted order, into the row shown. Each
 * builder sets the table's id before calling offer_table_export, which passes over tables without
 * one. The last functions tell which table is on screen and describe its selection.
 */
#include "gui/shared/sortable_table.hpp"

#include <algorithm>
#include <functional>
#include <utility>

#include "encoding/unicode.hpp"
#include "gui/shared/audit_table.hpp"
#include "gui/shared/layout.hpp"
#include "gui/shared/viewer_texts.hpp"
#include "gui/table_order.hpp"

namespace veltora::gui {
namespace {

using CellFilter = std::function<std::optional<ViewerMessage>(std::size_t, const std::string&)>;

// What "Filtrează după această valoare" types into the table's own search input; none for a table
// without one (the card's tabs, the audit).
CellFilter cell_filter(TableId id) {
    switch (id) {
        // A returned filter gets the clicked cell's column and text and answers with the message
        // to send, or with none when that column cannot be searched.
        case TableId::Receipts:
            return [](std::size_t, const std::string& cell) -> std::optional<ViewerMessage> {
                return msg::ReceiptSearchChanged{cell};
            };
        case TableId::Accounts:
        case TableId::Guarantors:
            return [](std::size_t, const std::string& cell) -> std::optional<ViewerMessage> {
                return msg::RegistryFilterChanged{cell};
            };
        case TableId::AccountSheet:
            // The sheet searches by account and by partner: the cells of those columns only.
            return [](std::size_t column, const std::string& cell) -> std::optional<ViewerMessage> {
                // These numbers follow the account sheet's order in table_columns: 1 is the
                // partner, 3 the debit account and 4 the credit account. Moving a column there
                // means changing them here.
                if (column == 1) return msg::LedgerPartnerChanged{cell};
                if (column == 3 || column == 4) return msg::LedgerAccountChanged{cell};
                return std::nullopt;
            };
        // An empty std::function tests false, which is how offer_table_export knows to leave the
        // filter entry out altogether.
        default: return {};
    }
}

}  // namespace

std::optional<ColumnSort> apply_table_sort(const ViewerApp& app, TableId id, const std::vector<TableColumn>& columns,
                                           TableRows& rows) {
    const auto chosen = app.table_sorts.find(id);
    if (chosen == app.table_sorts.end()) return std::nullopt;
    // The rows are reordered in place, so the caller must pass every row and cut afterwards;
    // sorting rows already cut would only order the first ones.
    sort_rows(columns, rows, chosen->second);
    return chosen->second;
}

// Walks the element tree depth first and fills in the context menu of each table it reaches. A
// table ends its branch, and so does an element that is neither a table nor one of the four
// containers below.
void offer_table_export(const ViewerApp& app, Element& element) {
    if (Table* t = element.as<Table>()) {
        if (t->id != TableId::None) {
            // A caption set by the view is kept; only an empty one is replaced by the general
            // title.
            if (t->caption.empty()) t->caption = std::string(table_title(t->id));
            // Starting from an empty list lets this run again over a tree that holds finished
            // tables, such as one from cut_sortable_table, without doubling their entries. Actions
            // that a view added earlier are dropped too.
            t->context_actions.clear();
            t->context_actions.push_back(
                ContextAction{.caption = viewer_text(app, "menu_edit_copy"), .copies_selection = true});
            if (auto filter = cell_filter(t->id)) {
                t->context_actions.push_back(ContextAction{.caption = viewer_text(app, "table_filter_by_value"),
                                                           .from_cell = std::move(filter)});
            }
            t->context_actions.push_back(ContextAction{.caption = viewer_text(app, "menu_file_export_table"),
                                                       .message = msg::ExportTableAsked{t->id}});
        }
        return;
    }
    // Stays null for an element without children to visit. The containers keep their children
    // under different member names, so one pointer serves the single loop below.
    std::vector<Element>* children = nullptr;
    if (Column* c = element.as<Column>()) children = &c->children;
    if (Row* r = element.as<Row>()) children = &r->children;
    if (Box* b = element.as<Box>()) children = &b->content;
    if (Scroll* s = element.as<Scroll>()) children = &s->content;
    if (children) {
        for (Element& child : *children) offer_table_export(app, child);
    }
}

namespace {

// The row the state asks to select in table `id`, as shown: its position through the operator's
// sort; none when it is not among the `limit` rows shown.
std::optional<TableRowFocus> shown_focus(const ViewerApp& app, TableId id, const std::vector<TableColumn>& columns,
                                         const std::optional<ColumnSort>& sort, std::size_t limit) {
    if (!app.row_focus || app.row_focus->table != id) return std::nullopt;
    std::size_t row = app.row_focus->position;
    if (sort) {
        // The table's own rows are already sorted and perhaps cut by now, so the order is worked
        // out again from all rows in state order. The index at which the wanted position stands is
        // the row shown: for position 7 and an order of 4, 7, 2 it is row 1.
        const auto order = sorted_row_order(columns, table_rows(app, id, kEveryRow), *sort);
        const auto at = std::ranges::find(order, row);
        if (at == order.end()) return std::nullopt;
        row = static_cast<std::size_t>(at - order.begin());
    }
    // With a limit of 150, row 149 can still be selected, while row 150 lies past the cut and gets
    // no focus.
    if (row >= limit) return std::nullopt;
    return TableRowFocus{row, app.row_focus->request};
}

}  // namespace

Element cut_sortable_table(const ViewerApp& app, TableId id, std::size_t limit) {
    std::vector<TableColumn> columns = table_columns(id);
    // Without a sort the first `limit` rows are enough. With one, all rows are needed, since any
    // of them may move to the top.
    TableRows rows = table_rows(app, id, app.table_sorts.contains(id) ? kEveryRow : limit);
    const std::optional<ColumnSort> sort = apply_table_sort(app, id, columns, rows);
    // Has an effect only after a sort, because table_rows has otherwise kept to the limit already.
    if (rows.size() > limit) rows.resize(limit);
    Element element = table(std::move(columns), std::move(rows));
    element.as<Table>()->id = id;
    element.as<Table>()->sort = sort;
    // The columns were moved into the element above, so they are read back from it rather than
    // from the emptied local vector.
    element.as<Table>()->focus = shown_focus(app, id, element.as<Table>()->columns, sort, limit);
    offer_table_export(app, element);
    return element;
}

SheetOrder shown_sheet_order(const ViewerApp& app, const TableSource& lines) {
    const auto wanted = app.table_sorts.find(TableId::AccountSheet);
    // Without a wanted sort, an order still stored in the state is ignored and the lines show as
    // they come.
    if (wanted == app.table_sorts.end()) return {};
    // A short sheet is sorted again on each call, which keeps it in step with the wanted sort at
    // once.
    if (lines.row_count() <= kSheetSortedInView) {
        return {std::make_shared<const RowOrder>(
                    sorted_source_order(table_columns(TableId::AccountSheet), lines, wanted->second)),
                wanted->second};
    }
    // An order of other lines (none reaches the state through update) would point past them.
    if (!app.sheet.order_sort || (app.sheet.order && app.sheet.order->size() != lines.row_count())) return {};
    // The sort returned is the one the stored order answers, not the one wanted, so the header
    // arrow matches the lines on screen even while the two differ.
    return {app.sheet.order, app.sheet.order_sort};
}

SheetOrder shown_audit_order(const ViewerApp& app, const TableSource& cells) {
    const auto wanted = app.table_sorts.find(audit_table_id(app));
    if (wanted == app.table_sorts.end()) return {};
    if (cells.row_count() <= kSheetSortedInView) {
        return {std::make_shared<const RowOrder>(
                    sorted_source_order(table_columns(audit_table_id(app)), cells, wanted->second)),
                wanted->second};
    }
    const AuditState& audit = app.audit;
    // A check with the same number of rows could pass a size test, so the order is accepted only
    // when the cells it was computed for have the same identity as those shown.
    if (!audit.order || !audit.order_cells || audit.order_cells->identity() != cells.identity()) return {};
    return {audit.order, audit.order_sort};
}

Element audit_findings_table(const ViewerApp& app, std::size_t limit) {
    const TableId id = audit_table_id(app);
    std::shared_ptr<const TableSource> cells = audit_table_source(app);
    SheetOrder order = shown_audit_order(app, *cells);
    // The finding the state asks to select, where it is shown.
    std::optional<TableRowFocus> focus;
    if (app.row_focus && app.row_focus->table == id) {
        std::size_t row = app.row_focus->position;
        if (order.positions) {
            // The position in the report becomes the row shown. A position the order lacks gives
            // the order's length, which the bound below turns away when the order covers every
            // row.
            const auto at = std::ranges::find(*order.positions, row);
            row = static_cast<std::size_t>(at - order.positions->begin());
        }
        if (row < std::min(limit, cells->row_count())) focus = TableRowFocus{row, app.row_focus->request};
    }
    // Must be computed before `cells` is moved into the source below, which leaves the pointer
    // empty.
    const std::size_t shown = std::min(limit, cells->row_count());
    Element element = table(table_columns(id), {});
    Table& findings = *element.as<Table>();
    // The table gets no rows of its own; cells are fetched through the source. Only the positions
    // are moved out of `order`, so its sort can still be read afterwards.
    findings.source = SourceRows{std::move(cells), std::move(order.positions), shown};
    findings.id = id;
    findings.sort = order.sort;
    findings.focus = focus;
    offer_table_export(app, element);
    return element;
}

Element account_sheet_table(const ViewerApp& app, std::size_t shown) {
    std::shared_ptr<const TableSource> lines = account_sheet_source(app);
    SheetOrder order = shown_sheet_order(app, *lines);
    Element element = table(table_columns(TableId::AccountSheet), {});
    Table& sheet = *element.as<Table>();
    // The line count is taken from the state because `lines` has already been moved from when the
    // third value is evaluated: braces evaluate left to right.
    sheet.source = SourceRows{std::move(lines), std::move(order.positions), std::min(shown, app.sheet.lines.size())};
    sheet.id = TableId::AccountSheet;
    sheet.sort = order.sort;
    // Each line's one amount is a debit or a credit of the account searched (both for a movement
    // between two of its sub-accounts), as the turnovers above count it.
    sheet.amount_sides = std::make_shared<const AmountSides>(AmountSides{
        .amount_column = 5, .debit_column = 3, .credit_column = 4, .account = unicode::trim(app.sheet.account)});
    offer_table_export(app, element);
    return element;
}

std::optional<Element> cut_rows_notice(const ViewerApp& app, std::uint64_t shown, std::uint64_t total) {
    if (shown >= total) return std::nullopt;
    return keyed(text(viewer_plural(app, "viewer_rows_cut", total,
                                    {{"shown", std::to_string(shown)}, {"total", std::to_string(total)}}),
                      11),
                 "cut-notice");
}

TableId shown_table(const ViewerApp& app) {
    // An open paths panel wins over the mode, so no table counts as shown behind it.
    if (app.paths.panel_open) return TableId::None;
    switch (app.mode) {
        case ViewMode::Receipts: return TableId::Receipts;
        case ViewMode::AccountSheets: return TableId::AccountSheet;
        case ViewMode::AccountsGuarantors:
            return app.registry.show_guarantors ? TableId::Guarantors : TableId::Accounts;
        case ViewMode::Templates: return TableId::None;
        case ViewMode::Audit: return audit_table_id(app);
        case ViewMode::Members: break;
    }
    // From here on the mode is Members, whose tables belong to the selected member's card; without
    // a selection there is none to name.
    if (!app.member.selected) return TableId::None;
    switch (app.detail_tab) {
        case DetailTab::FundDeposits: return TableId::FundDeposits;
        case DetailTab::AidsReceived: return TableId::AidsReceived;
        case DetailTab::CashFlows: return TableId::CashFlows;
        case DetailTab::MemberReceipts: return TableId::MemberReceipts;
        case DetailTab::LedgerJournal: return TableId::MemberLedger;
        case DetailTab::Summary:
        case DetailTab::LoansGuarantors: break;
    }
    return TableId::None;
}

std::optional<std::string> selection_status(const ViewerApp& app) {
    const TableSelection& selection = app.table_selection;
    // The stored selection may belong to a table that has since left the screen, so its id is
    // compared with the table shown now.
    if (selection.cells == 0 || selection.table == TableId::None || selection.table != shown_table(app)) {
        return std::nullopt;
    }
    std::string status =
        viewer_plural(app, "viewer_selection", selection.cells, {{"cells", std::to_string(selection.cells)}});
    status +=
        " • " + viewer_plural(app, "viewer_selection_rows", selection.rows, {{"rows", std::to_string(selection.rows)}});
    for (const SelectionSum& sum : selection.sums) {
        // A column with no summed cells is left out, rather than shown with a sum that no cell
        // supports.
        if (sum.cells == 0) continue;
        status += " • " +
                  viewer_text(app, "viewer_selection_column_sum", {{"label", sum.label}, {"sum", sum.sum.to_string()}});
    }
    return status;
}

}  // namespace veltora::gui
