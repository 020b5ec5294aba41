#include "gui/qt/text_lines.hpp"

namespace veltora::gui::qt {
namespace {

// Cuts `word` into pieces no wider than `width`, whole characters (surrogate pairs kept together),
// at least one character each. The last piece is returned to be continued by the next word.
QString cut_word(const QString& word, double width, const LineWidth& measure, QStringList& lines) {
    QString piece;
    for (qsizetype i = 0; i < word.size();) {
        const qsizetype length = (word[i].isHighSurrogate() && i + 1 < word.size()) ? 2 : 1;
        const QString longer = piece + word.mid(i, length);
        if (!piece.isEmpty() && measure(longer) > width) {
            lines.push_back(piece);
            piece = word.mid(i, length);
        } else {
            piece = longer;
        }
        i += length;
    }
    return piece;
}

}  // namespace

QStringList wrap_text(const QString& text, double width, const LineWidth& measure) {
    const QString simple = text.simplified();
    if (simple.isEmpty()) return {};
    if (measure(simple) <= width) return {simple};
    QStringList lines;
    QString current;
    for (const QString& word : simple.split(QLatin1Char(' '))) {
        const QString candidate = current.isEmpty() ? word : current + QLatin1Char(' ') + word;
        if (measure(candidate) <= width) {
            current = candidate;
            continue;
        }
        if (!current.isEmpty()) lines.push_back(current);
        current = measure(word) <= width ? word : cut_word(word, width, measure, lines);
    }
    if (!current.isEmpty()) lines.push_back(current);
    return lines;
}

}  // namespace veltora::gui::qt
