/*
 * Serves the findings of one audit check as table cells, made on request. audit_table_source picks
 * the table and wraps the selected check in a source that shares ownership of the report; the
 * source passes each cell request to audit_cell, which chooses the text by table and column.
 */
#include "gui/shared/audit_table.hpp"

#include <utility>

#include "gui/shared/table_contents.hpp"

namespace veltora::gui {
namespace {

// The summary's rows carry up to five figures, between the key and the files.
constexpr std::size_t kSummaryFigures = 5;

class AuditFindingsSource final : public TableSource {
public:
    // `report` must be set and `check` must be an index into its checks. The check is looked up
    // through report_, since the parameter has already been moved from.
    AuditFindingsSource(std::shared_ptr<const audit::AuditReport> report, std::size_t check, TableId table)
        : report_(std::move(report)), check_(report_->checks[check]), table_(table) {}

    std::size_t row_count() const override { return check_.findings.size(); }
    std::string cell(std::size_t row, std::size_t column) const override {
        return audit_cell(check_.findings[row], table_, column);
    }
    // One check of one report: a new report, even with equal findings, is other cells.
    const void* identity() const override { return &check_; }

private:
    // Declared before check_ because members are initialised in declaration order; it also keeps
    // alive the report that check_ refers into.
    std::shared_ptr<const audit::AuditReport> report_;
    const audit::AuditCheck& check_;
    TableId table_;
};

}  // namespace

std::string audit_cell(const audit::AuditFinding& finding, TableId table, std::size_t column) {
    if (column == 0) return finding.kind;
    if (column == 1) return finding.key;
    if (table == TableId::AuditSummary) {
        // Figures take columns 2 to 6 and the files column 7. A finding with three figures leaves
        // columns 5 and 6 blank, so the files stay in their own column.
        if (column < 2 + kSummaryFigures) {
            const std::size_t figure = column - 2;
            return figure < finding.figures.size() ? audit::value_text(finding.figures[figure]) : "";
        }
        return audit::places_text(finding.places);
    }
    switch (column) {
        case 2: return audit::value_text(finding.expected);
        case 3: return audit::value_text(finding.found);
        case 4: return audit::value_text(finding.difference);
        default: return audit::places_text(finding.places);
    }
}

std::shared_ptr<const TableSource> audit_table_source(const ViewerApp& app) {
    const TableId table = audit_table_id(app);
    // Without a table to show, the report is not touched.
    if (table == TableId::None) return nullptr;
    return std::make_shared<const AuditFindingsSource>(app.audit.report, app.audit.selected, table);
}

}  // namespace veltora::gui
