#pragma once
// The member statement cut into A4 pages of positioned items, before anything is drawn: texts
// (one line each, with their box), grid rules and the caption rows' shading. Measuring is the
// caller's (real font metrics when painting, any fixed measure in a test), so the pagination can
// be checked without a paint device.
//
// Coordinates are the paint device's units with the origin at the top left corner of the content
// area (inside the margins); the page header lies above it (negative y) and the footer below it.
#include <QLineF>
#include <QRectF>
#include <QString>

#include <cstdint>
#include <vector>

#include "export/statement.hpp"

namespace veltora::gui::qt {

enum class TextStyle : std::uint8_t {
    Body,        // table cells, identity values, summary figures
    Bold,        // identity captions, table caption rows, totals rows
    Italic,      // the note under a table whose rows were cut
    Title,       // "Extras fișă membru" at the top of the first page
    Heading,     // a section's title
    PageMargin,  // page header and footer
    Provenance,  // the provenance block's lines
};
inline constexpr int kTextStyleCount = 7;

class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    // Advance of one line of `text`, device units.
    virtual double width(TextStyle style, const QString& text) const = 0;
    // Distance from one line's top to the next one's, device units.
    virtual double line_height(TextStyle style) const = 0;
};

struct PageGeometry {
    double width = 0;  // content area, device units
    double height = 0;
    double dots_per_mm = 1;
    double top_margin_mm = 22;  // the page header sits inside it
};

// What every page's header and footer say besides the page numbers.
struct PageMarginTexts {
    QString printed_at;  // "dd.MM.yyyy HH:mm:ss UTC"
    QString program;     // name and version
};

struct PageText {
    QRectF box;  // one line: left edge of the text, its top, its measured width, the line height
    QString text;
    TextStyle style = TextStyle::Body;
};

struct StatementPage {
    std::vector<QRectF> shading;  // caption rows' background, drawn first
    std::vector<QLineF> rules;    // table grid and the header and footer lines
    std::vector<PageText> texts;
};

// The statement's pages in order: title, identity and period, summary, each section's table
// (caption row again at the top of every page the table continues on, totals as its last row),
// the provenance; each page with its header (title, member, period) and footer ("Pagina X din Y",
// printed-at, program). Never empty.
std::vector<StatementPage> lay_out_statement(const Statement& statement, const PageGeometry& page,
                                             const TextMeasure& measure, const PageMarginTexts& margins);

}  // namespace veltora::gui::qt
