#pragma once
// Explicit UTF-8 conversions between the viewer's std::string texts and Qt strings.
#include <QString>
#include <QTextDocument>
#include <string>
#include <string_view>

#include "encoding/unicode.hpp"

namespace veltora::gui::qt {

inline QString to_qstring(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// A text shown to the operator: one that holds bidirectional controls (a legacy name with a
// right-to-left override) is isolated, so it cannot reverse the row or the list around it.
inline QString display_qstring(std::string_view utf8) { return to_qstring(unicode::isolate_bidi(utf8)); }

inline std::string to_utf8(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// A tool tip that shows `text` literally. Qt renders a tool tip as rich text whenever it looks
// like markup (Qt::mightBeRichText), so a legacy name such as "<b>X</b>" or "<img src=...>"
// would be rendered, or fetched; such a text is handed over escaped instead. Others stay as they are.
inline QString literal_tool_tip(const QString& text) {
    if (!Qt::mightBeRichText(text)) return text;
    return Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal);
}

}  // namespace veltora::gui::qt
