#include "gui/qt/statement_pdf.hpp"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFont>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>

#include <cstdlib>
#include <memory>

#include "export/provenance_source.hpp"
#include "gui/qt/qt_text.hpp"
#include "gui/run_viewer.hpp"

namespace veltora::gui::qt {
namespace {

// Millimetres: the wider left margin leaves room for binding.
constexpr double kBindingMargin = 25;
constexpr double kOuterMargin = 15;
constexpr double kTopMargin = 22;     // the page header sits inside it
constexpr double kBottomMargin = 20;  // the footer sits inside it
constexpr int kResolution = 300;      // dots per inch of the PDF's layout
constexpr double kBodyPoints = 8.5;

QString esc(std::string_view text) { return to_qstring(text).toHtmlEscaped(); }

bool right_aligned(const ExportCell& cell) {
    return std::holds_alternative<Amount>(cell) || std::holds_alternative<std::uint64_t>(cell);
}

QString cell_html(const ExportCell& cell, bool bold = false) {
    QString text = esc(cell_text(cell));
    if (bold) text = QStringLiteral("<b>") + text + QStringLiteral("</b>");
    return QStringLiteral("<td%1>%2</td>").arg(right_aligned(cell) ? QStringLiteral(" align=\"right\"") : QString(), text);
}

QString section_html(const StatementSection& section) {
    QString html = QStringLiteral("<h3>%1</h3>").arg(esc(section.title));
    // The <thead> row is the table's header row: QTextDocument repeats it at the top of every page
    // the table continues on.
    html += QStringLiteral("<table width=\"100%\" border=\"0.5\" cellspacing=\"0\" cellpadding=\"2\"><thead><tr>");
    for (const auto& caption : section.table.captions) html += QStringLiteral("<th bgcolor=\"#e8e8e8\">%1</th>").arg(esc(caption));
    html += QStringLiteral("</tr></thead>");
    for (const auto& row : section.table.rows) {
        html += QStringLiteral("<tr>");
        for (const auto& cell : row) html += cell_html(cell);
        html += QStringLiteral("</tr>");
    }
    if (!section.totals.empty()) {
        html += QStringLiteral("<tr>");
        for (const auto& cell : section.totals) html += cell_html(cell, true);
        html += QStringLiteral("</tr>");
    }
    html += QStringLiteral("</table>");
    if (section.rows_left_out > 0) {
        html += QStringLiteral("<p><i>Încă %1 rânduri potrivite nu sunt listate; totalurile le cuprind.</i></p>")
                    .arg(section.rows_left_out);
    }
    return html;
}

QString body_html(const Statement& s) {
    QString html = QStringLiteral("<html><body>");
    html += QStringLiteral("<h2>%1</h2>").arg(esc(kStatementTitle));
    html += QStringLiteral("<table cellpadding=\"1\">");
    for (const auto& [caption, value] : s.identity) {
        html += QStringLiteral("<tr><td><b>%1</b></td><td>%2</td></tr>").arg(esc(caption), esc(value));
    }
    html += QStringLiteral("<tr><td><b>Perioada</b></td><td>%1</td></tr></table>").arg(esc(s.period));
    html += QStringLiteral("<h3>Situație sintetică</h3><table cellpadding=\"1\">");
    for (const auto& [caption, amount] : s.summary) {
        html += QStringLiteral("<tr><td>%1</td><td align=\"right\">%2 RON</td></tr>")
                    .arg(esc(caption), esc(amount.to_string()));
    }
    html += QStringLiteral("</table>");
    for (const auto& section : s.sections) html += section_html(section);
    html += QStringLiteral("<h3>Proveniență</h3><p style=\"font-size:7pt\">");
    for (const auto& line : provenance_lines(s.provenance)) html += esc(line) + QStringLiteral("<br/>");
    html += QStringLiteral("</p></body></html>");
    return html;
}

}  // namespace

bool paint_statement(QPagedPaintDevice& device, const Statement& statement, const QDateTime& printed_at) {
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(kBindingMargin, kTopMargin, kOuterMargin, kBottomMargin),
                                     QPageLayout::Millimeter));
    QPainter painter;
    if (!painter.begin(&device)) return false;

    const QRectF page = device.pageLayout().paintRectPixels(device.logicalDpiY());  // the content area
    const QRectF full = device.pageLayout().fullRectPixels(device.logicalDpiY());
    const double dots_per_mm = device.logicalDpiY() / 25.4;

    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(kBodyPoints);
    // Any letter spacing turns ligatures off: "fi" stays two letters, so the PDF's text is found
    // by a search for "fișă" and extracted as typed. Qt keeps spacing in 1/64 pixel: less rounds
    // to none and the ligatures come back.
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.05);
    QTextDocument document;
    document.setDefaultFont(font);
    document.documentLayout()->setPaintDevice(&device);
    document.setHtml(body_html(statement));
    document.setPageSize(page.size());
    document.setDocumentMargin(0);
    const int pages = document.pageCount();

    QFont small = font;
    small.setPointSizeF(7.5);
    const QString member = QStringLiteral("%1 — fișa %2").arg(to_qstring(statement.member.name)).arg(statement.member.card_number);
    const QString printed = printed_at.toUTC().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss 'UTC'"));
    for (int p = 0; p < pages; ++p) {
        if (p > 0) device.newPage();
        painter.save();
        painter.translate(0, -p * page.height());
        document.drawContents(&painter, QRectF(0, p * page.height(), page.width(), page.height()));
        painter.restore();

        painter.setFont(small);
        // Header above the content area, footer below it (painter origin: the content area's corner).
        const QRectF header(0, -kTopMargin * dots_per_mm + 6 * dots_per_mm, page.width(), 10 * dots_per_mm);
        painter.drawText(header, Qt::AlignLeft | Qt::AlignTop,
                         to_qstring(kStatementTitle) + QStringLiteral(" — ") + member);
        painter.drawText(header, Qt::AlignRight | Qt::AlignTop, QStringLiteral("Perioada: ") + to_qstring(statement.period));
        painter.drawLine(QPointF(0, -3 * dots_per_mm), QPointF(page.width(), -3 * dots_per_mm));
        const QRectF footer(0, page.height() + 4 * dots_per_mm, page.width(), 10 * dots_per_mm);
        painter.drawLine(QPointF(0, page.height() + 2 * dots_per_mm), QPointF(page.width(), page.height() + 2 * dots_per_mm));
        painter.drawText(footer, Qt::AlignLeft | Qt::AlignTop,
                         QStringLiteral("Tipărit la %1 · %2").arg(printed, to_qstring(program_identity())));
        painter.drawText(footer, Qt::AlignRight | Qt::AlignTop, QStringLiteral("Pagina %1 din %2").arg(p + 1).arg(pages));
    }
    (void)full;
    return painter.end();
}

}  // namespace veltora::gui::qt

namespace veltora::gui {

std::expected<std::string, std::string> render_statement_pdf(const Statement& statement) {
    // The console asks for a PDF without any window: fonts and layout need a QGuiApplication,
    // which the offscreen platform gives without a display.
    std::unique_ptr<QGuiApplication> application;
    if (QCoreApplication::instance() == nullptr) {
        const bool display = std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
        if (!display || std::getenv("QT_QPA_PLATFORM") == nullptr) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int argc = 1;
        static char name[] = "veltora-legacy-viewer";
        static char* argv[] = {name, nullptr};
        application = std::make_unique<QGuiApplication>(argc, argv);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(qt::kResolution);
        writer.setCreator(qt::to_qstring(program_identity()));
        writer.setTitle(qt::to_qstring(kStatementTitle) + QStringLiteral(" — ") + qt::to_qstring(statement.member.name));
        writer.setDocumentXmpMetadata(
            QByteArray::fromStdString(provenance_xmp(provenance_text(statement.provenance))));
        if (!qt::paint_statement(writer, statement, QDateTime::currentDateTimeUtc())) {
            return std::unexpected(std::string("extrasul PDF nu a putut fi desenat"));
        }
    }
    return bytes.toStdString();
}

}  // namespace veltora::gui
