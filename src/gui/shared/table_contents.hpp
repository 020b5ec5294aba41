#pragma once
// What each table of the window holds, built from the state alone: its columns and its rows in
// source order. The views draw the first rows of it (the lists they cut say so); the table export
// takes every row the state holds. Both then order the rows with the operator's sort
// (apply_table_sort), so an export lists the rows in the order the window shows them.
#include <cstddef>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gui/app_state.hpp"
#include "gui/element.hpp"

namespace veltora::gui {

using TableRows = std::vector<std::vector<std::string>>;

inline constexpr std::size_t kEveryRow = std::numeric_limits<std::size_t>::max();

// The table's name: the start of its export's file name and what a screen reader calls it.
std::string_view table_title(TableId id);

// The columns of table `id` (none for TableId::None).
std::vector<TableColumn> table_columns(TableId id);

// The first `limit` rows of table `id` as the state holds them, cells as the window shows them.
TableRows table_rows(const ViewerApp& app, TableId id, std::size_t limit = kEveryRow);

// The table of the check shown in "Verificări": its findings, or the summary's rows.
inline TableId audit_table_id(const ViewerApp& app) {
    const auto& report = app.audit.report;
    if (!report || app.audit.selected >= report->checks.size()) return TableId::None;
    return report->checks[app.audit.selected].status == audit::CheckStatus::Summary ? TableId::AuditSummary
                                                                                    : TableId::AuditFindings;
}

// How many rows the state holds for table `id`.
std::size_t table_row_count(const ViewerApp& app, TableId id);

// The account sheet's lines as a table source: its cells are those of table_rows, read on demand
// from the state's lines (shared, never copied), so the window and the export show the same texts.
std::shared_ptr<const TableSource> account_sheet_source(const ViewerApp& app);

}  // namespace veltora::gui
