#include "gui/qt/statement_pdf.hpp"

#include <QBuffer>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

#include "export/provenance_source.hpp"
#include "export/sha256.hpp"
#include "gui/qt/bundled_fonts.hpp"
#include "gui/qt/qt_text.hpp"
#include "gui/qt/statement_fonts.hpp"
#include "gui/qt/statement_layout.hpp"
#include "gui/run_viewer.hpp"
#include "platform/environment.hpp"

namespace veltora::gui::qt {
namespace {

// Millimetres: the wider left margin leaves room for binding.
constexpr double kBindingMargin = 25;
constexpr double kOuterMargin = 15;
constexpr double kTopMargin = 22;     // the page header sits inside it
constexpr double kBottomMargin = 20;  // the footer sits inside it
constexpr int kResolution = 300;      // dots per inch of the PDF's layout
constexpr double kRuleWidth = 0.15;   // table grid and header and footer lines
const QColor kCaptionShade(0xe8, 0xe8, 0xe8);
const QColor kRuleColour(0x60, 0x60, 0x60);

// `scale` is device dots per PDF dot. The fonts are the device's own (sized for its resolution),
// so the text is drawn with the scale undone around it, at the position the layout gave.
void draw_page(QPainter& painter, const StatementPage& page, const StatementFonts& fonts, double scale) {
    for (const QRectF& box : page.shading) painter.fillRect(box, kCaptionShade);
    painter.setPen(QPen(kRuleColour, kRuleWidth * kResolution / 25.4));
    painter.drawLines(page.rules.data(), static_cast<int>(page.rules.size()));
    painter.setPen(Qt::black);
    const QTransform layout_units = painter.worldTransform();
    painter.setWorldTransform(QTransform(layout_units).scale(1 / scale, 1 / scale));
    std::optional<TextStyle> style;
    for (const PageText& text : page.texts) {
        if (text.style != style) {
            style = text.style;
            painter.setFont(fonts.font(text.style));
        }
        painter.drawText(QPointF(text.box.left() * scale, text.box.top() * scale + fonts.ascent(text.style)),
                         text.text);
    }
    painter.setWorldTransform(layout_units);
}

QPageLayout statement_page_layout() {
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                       QMarginsF(kBindingMargin, kTopMargin, kOuterMargin, kBottomMargin), QPageLayout::Millimeter);
}

// The pages cut on `pdf`, a PDF writer at the layout's resolution, which gets the statement's page
// layout: its measures are the layout's. Nothing is painted here.
std::vector<StatementPage> paginate_on(QPdfWriter& pdf, const Statement& statement, const QDateTime& printed_at) {
    pdf.setPageLayout(statement_page_layout());
    const QRectF content = pdf.pageLayout().paintRectPixels(kResolution);
    const StatementFonts fonts(&pdf);
    const PageGeometry geometry{.width = content.width(),
                                .height = content.height(),
                                .dots_per_mm = kResolution / 25.4,
                                .top_margin_mm = kTopMargin};
    const PageMarginTexts margins{
        .printed_at = printed_at.toUTC().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss 'UTC'")),
        .program = to_qstring(program_identity())};
    return lay_out_statement(statement, geometry, fonts, margins);
}

}  // namespace

std::vector<StatementPage> paginate_statement(const Statement& statement, const QDateTime& printed_at) {
    // The pages are cut once, on the PDF's own device: a printer (1200 dpi, other font metrics
    // after rounding) would break the lines of a long statement elsewhere and end on another page
    // count than the PDF. Nothing is painted on this writer; it only lends its measures.
    QBuffer unused;
    unused.open(QIODevice::WriteOnly);
    QPdfWriter reference(&unused);
    reference.setResolution(kResolution);
    return paginate_on(reference, statement, printed_at);
}

bool paint_statement_pages(QPagedPaintDevice& device, const std::vector<StatementPage>& pages) {
    device.setPageLayout(statement_page_layout());
    QPainter painter;
    if (!painter.begin(&device)) return false;
    // Positions are the PDF's dots; the painter maps them onto this device's.
    const double scale = device.logicalDpiY() / static_cast<double>(kResolution);
    painter.scale(scale, scale);
    const StatementFonts fonts(&device);
    for (std::size_t p = 0; p < pages.size(); ++p) {
        if (p > 0) device.newPage();
        draw_page(painter, pages[p], fonts, scale);
    }
    return painter.end();
}

}  // namespace veltora::gui::qt

namespace veltora::gui {

namespace {

// The application object the console's PDF drawing needs (fonts and layout), made without a
// display; none when one exists already (the viewer's, or one held for a batch).
std::unique_ptr<QGuiApplication> drawing_application() {
    if (QCoreApplication::instance() != nullptr) return nullptr;
    // Where the system draws its own windows (Windows), its platform has the fonts; the
    // offscreen one has none there and would draw boxes.
    if (platform::window_system() == platform::WindowSystem::display_server) {
        const bool display =
            platform::environment_variable("DISPLAY") || platform::environment_variable("WAYLAND_DISPLAY");
        if (!display || !platform::environment_variable("QT_QPA_PLATFORM")) {
            platform::set_environment_variable("QT_QPA_PLATFORM", "offscreen");
        }
    }
    static int argc = 1;
    static char name[] = "veltora-legacy-viewer";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
}

}  // namespace

std::shared_ptr<void> hold_pdf_drawing() {
    std::shared_ptr<QGuiApplication> application = drawing_application();
    qt::register_bundled_fonts();
    // A handle even where the application already existed: holding it is what the caller asks.
    if (!application) return std::make_shared<int>(0);
    return application;
}

std::expected<std::string, std::string> render_statement_pdf(const Statement& statement) {
    // The console asks for a PDF without any window: fonts and layout need a QGuiApplication,
    // which the offscreen platform gives without a display.
    const std::unique_ptr<QGuiApplication> application = drawing_application();
    qt::register_bundled_fonts();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(qt::kResolution);
        writer.setCreator(qt::to_qstring(program_identity()));
        writer.setTitle(statement.about_member ? qt::to_qstring(statement.title) + QStringLiteral(" — ") +
                                                     qt::to_qstring(statement.member.name)
                                               : qt::to_qstring(statement.title));
        // The metadata's copy of the provenance holds the place of the digest of the whole file,
        // filled in once the file is complete (seal_pdf); the printed block does not carry it.
        Provenance metadata = statement.provenance;
        metadata.content_sha256 = std::string(kDigestPlaceholder);
        writer.setDocumentXmpMetadata(QByteArray::fromStdString(provenance_xmp(provenance_text(metadata))));
        // Cut on this writer itself: it has the measures the pagination needs.
        if (!qt::paint_statement_pages(writer, qt::paginate_on(writer, statement, QDateTime::currentDateTimeUtc()))) {
            return std::unexpected(std::string("extrasul PDF nu a putut fi desenat"));
        }
    }
    return bytes.toStdString();
}

}  // namespace veltora::gui
