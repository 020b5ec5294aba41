/*
 * Builds one font and its metrics for each text style, then answers width questions from them.
 * Measured widths are remembered per style and text, so a repeated text is not measured again.
 */
#include "gui/qt/statement_fonts.hpp"

namespace veltora::gui::qt {
namespace {

constexpr double kBodyPoints = 8.5;
// Qt keeps letter spacing in 1/64 pixel: less than this rounds to none and the ligatures come back.
constexpr double kLetterSpacing = 0.05;

// Styles that set no size of their own keep the body size.
QFont style_font(TextStyle style) {
    QFont font(QStringLiteral("DejaVu Sans"));
    double points = kBodyPoints;
    switch (style) {
        case TextStyle::Body: break;
        case TextStyle::Bold: font.setBold(true); break;
        case TextStyle::Italic: font.setItalic(true); break;
        case TextStyle::Title:
            font.setBold(true);
            points = 13;
            break;
        case TextStyle::Heading:
            font.setBold(true);
            points = 10;
            break;
        case TextStyle::PageMargin: points = 7.5; break;
        case TextStyle::Provenance: points = 7; break;
    }
    font.setPointSizeF(points);
    // At 0.05 pixel the spacing is 3.2 of Qt's 1/64 steps, so it survives rounding.
    font.setLetterSpacing(QFont::AbsoluteSpacing, kLetterSpacing);
    return font;
}

}  // namespace

StatementFonts::StatementFonts(QPaintDevice* device) {
    metrics_.reserve(kTextStyleCount);
    // Fonts and metrics are filled in the same order, so one style index serves both.
    for (std::size_t i = 0; i < fonts_.size(); ++i) {
        fonts_[i] = style_font(static_cast<TextStyle>(i));
        metrics_.emplace_back(fonts_[i], device);
    }
}

// Although const, this adds to the cache on a miss.
double StatementFonts::width(TextStyle style, const QString& text) const {
    QHash<QString, double>& known = widths_[index(style)];
    if (const auto found = known.constFind(text); found != known.cend()) return *found;
    const double w = metrics_[index(style)].horizontalAdvance(text);
    known.insert(text, w);
    return w;
}

}  // namespace veltora::gui::qt
