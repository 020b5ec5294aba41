#include "gui/qt/statement_preview.hpp"

#include <QDateTime>
#include <QPrinter>

#include <vector>

#include "gui/qt/statement_pdf.hpp"

namespace veltora::gui::qt {

QPrintPreviewDialog* open_statement_preview(QWidget* parent, std::shared_ptr<const Statement> statement,
                                            const QString& title) {
    auto* printer = new QPrinter(QPrinter::HighResolution);
    auto* preview = new QPrintPreviewDialog(printer, parent);
    preview->setObjectName(QStringLiteral("print-preview"));
    preview->setWindowTitle(title);
    preview->setAttribute(Qt::WA_DeleteOnClose);
    // The printer outlives nothing but the dialog that paints on it.
    QObject::connect(preview, &QObject::destroyed, preview, [printer] { delete printer; });
    // Cut once, when first painted; a new page set-up or a print paints the same pages again.
    auto pages = std::make_shared<std::vector<StatementPage>>();
    const QDateTime printed_at = QDateTime::currentDateTimeUtc();
    QObject::connect(preview, &QPrintPreviewDialog::paintRequested, preview,
                     [statement = std::move(statement), pages, printed_at](QPrinter* target) {
                         if (pages->empty()) *pages = paginate_statement(*statement, printed_at);
                         paint_statement_pages(*target, *pages);
                     });
    preview->open();
    return preview;
}

}  // namespace veltora::gui::qt
