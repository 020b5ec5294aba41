#pragma once
// Breaking a text into the lines that fit a width, given a way to measure a line. Words break at
// spaces; a word wider than the whole width is cut between characters, so nothing is ever lost
// or drawn past its box.
#include <QString>
#include <QStringList>

#include <functional>

namespace veltora::gui::qt {

// Width of one line of text, in the caller's units.
using LineWidth = std::function<double(const QString&)>;

// The lines of `text` no wider than `width` (runs of spaces between words become one). An empty
// text gives no line; a width too small for even one character gives one character per line.
QStringList wrap_text(const QString& text, double width, const LineWidth& measure);

}  // namespace veltora::gui::qt
