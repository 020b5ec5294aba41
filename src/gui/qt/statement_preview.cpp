#include "gui/qt/statement_preview.hpp"

#include <QDateTime>
#include <QPrinter>
#include <QScreen>
#include <QStyle>
#include <QToolBar>

#include <algorithm>
#include <vector>

#include "gui/qt/statement_pdf.hpp"

namespace veltora::gui::qt {
namespace {

// The preview's toolbar puts what does not fit behind a "»" button, the Print button last of all:
// the dialog is made as wide as its toolbar (within the screen) so every button shows.
void show_whole_toolbar(QPrintPreviewDialog& preview) {
    const QToolBar* bar = preview.findChild<QToolBar*>();
    if (!bar) return;
    const int wanted = bar->sizeHint().width() + 2 * preview.style()->pixelMetric(QStyle::PM_LayoutLeftMargin);
    int room = wanted;
    if (const QScreen* screen = preview.screen()) room = screen->availableGeometry().width();
    const QSize size = preview.sizeHint();
    preview.resize(std::max(size.width(), std::min(wanted, room)), size.height());
}

}  // namespace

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
    show_whole_toolbar(*preview);
    preview->open();
    return preview;
}

}  // namespace veltora::gui::qt
