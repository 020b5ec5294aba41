#pragma once
// Explicit UTF-8 conversions between the viewer's std::string texts and Qt strings.
#include <QString>
#include <string>
#include <string_view>

namespace veltora::gui::qt {

inline QString to_qstring(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

inline std::string to_utf8(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace veltora::gui::qt
