#pragma once
// The print preview of a statement: the pages of the PDF (same pagination), on the printer.
#include <QPrintPreviewDialog>
#include <QString>

#include <memory>

#include "export/statement.hpp"

namespace veltora::gui::qt {

// A non-blocking preview over `parent`, deleted when closed; already open.
QPrintPreviewDialog* open_statement_preview(QWidget* parent, std::shared_ptr<const Statement> statement,
                                            const QString& title);

}  // namespace veltora::gui::qt
