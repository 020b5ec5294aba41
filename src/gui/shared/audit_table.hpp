#pragma once
// The table of the check shown in "Verificări" as a source: its cells are made from the report's
// findings when the window asks for them, so a redraw costs the same for ten findings and for the
// summary's fifty thousand rows, and a sort of a long table can run on a worker over the same cells.
#include <cstddef>
#include <memory>
#include <string>

#include "analysis/audit/audit_report.hpp"
#include "gui/app_state.hpp"
#include "gui/table_identity.hpp"
#include "gui/table_source.hpp"

namespace veltora::gui {

// Cell `column` of a finding as the window shows it, in the columns of `table` (AuditFindings or
// AuditSummary).
std::string audit_cell(const audit::AuditFinding& finding, TableId table, std::size_t column);

// The findings of the check shown, in the report's order; none without a report. The source keeps
// the report it reads.
std::shared_ptr<const TableSource> audit_table_source(const ViewerApp& app);

}  // namespace veltora::gui
