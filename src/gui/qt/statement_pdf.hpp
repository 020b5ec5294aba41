#pragma once
// The member statement drawn on A4 portrait pages: page header (title, member, period), footer
// ("Pagina X din Y", printed-at, program), identity, summary, the sections as tables whose header
// row repeats on every page and whose last row is the totals, and the provenance last.
#include <QDateTime>
#include <QPagedPaintDevice>

#include <vector>

#include "export/statement.hpp"
#include "gui/qt/statement_layout.hpp"

namespace veltora::gui::qt {

// The statement's pages, cut on the PDF's page at the PDF's resolution: one pagination for the
// PDF and the printer alike.
std::vector<StatementPage> paginate_statement(const Statement& statement, const QDateTime& printed_at);

// Draws pages of paginate_statement on `device` at its own resolution, which gets the statement's
// page layout here. False when the device cannot be painted on.
bool paint_statement_pages(QPagedPaintDevice& device, const std::vector<StatementPage>& pages);

}  // namespace veltora::gui::qt
