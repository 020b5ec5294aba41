#pragma once
// The statement's fonts on one paint device, and their measures for the page layout. Every
// style is DejaVu Sans (embedded in the PDF, so ș ț ă î â print anywhere) with a hair of letter
// spacing, which keeps Qt from joining "fi" into a ligature: the PDF's text stays the letters typed.
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QPaintDevice>

#include <array>
#include <vector>

#include "gui/qt/statement_layout.hpp"

namespace veltora::gui::qt {

class StatementFonts final : public TextMeasure {
public:
    // Measures as drawn on `device` (its resolution sets the units).
    explicit StatementFonts(QPaintDevice* device);

    const QFont& font(TextStyle style) const { return fonts_[index(style)]; }
    // From a line's top to its baseline, device units.
    double ascent(TextStyle style) const { return metrics_[index(style)].ascent(); }

    double width(TextStyle style, const QString& text) const override;
    double line_height(TextStyle style) const override { return metrics_[index(style)].height(); }

private:
    static std::size_t index(TextStyle style) { return static_cast<std::size_t>(style); }

    std::array<QFont, kTextStyleCount> fonts_;
    std::vector<QFontMetricsF> metrics_;
    // A statement repeats the same few texts (years, accounts, cash desks, captions) thousands of
    // times; each is shaped once.
    mutable std::array<QHash<QString, double>, kTextStyleCount> widths_;
};

}  // namespace veltora::gui::qt
