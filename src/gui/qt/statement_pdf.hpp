#pragma once
// The member statement drawn on A4 portrait pages: page header (title, member, period), footer
// ("Pagina X din Y", printed-at, program), identity, summary, the sections as tables whose header
// row repeats on every page and whose last row is the totals, and the provenance last.
#include <QDateTime>
#include <QPagedPaintDevice>

#include "export/statement.hpp"

namespace veltora::gui::qt {

// Paints on `device` (a QPdfWriter or a QPrinter), which gets its page layout set here.
// False when the device cannot be painted on.
bool paint_statement(QPagedPaintDevice& device, const Statement& statement, const QDateTime& printed_at);

}  // namespace veltora::gui::qt
