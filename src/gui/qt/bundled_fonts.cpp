#include "gui/qt/bundled_fonts.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>

namespace veltora::gui::qt {
namespace {

const QString kInterfaceFamily = QStringLiteral("DejaVu Sans");

}  // namespace

void register_bundled_fonts() {
    static const bool registered = [] {
        const QDir folder(QCoreApplication::applicationDirPath() + QStringLiteral("/fonts"));
        bool interface_font = false;
        for (const QString& name : folder.entryList({QStringLiteral("*.ttf")}, QDir::Files, QDir::Name)) {
            const int id = QFontDatabase::addApplicationFont(folder.filePath(name));
            interface_font = interface_font || QFontDatabase::applicationFontFamilies(id).contains(kInterfaceFamily);
        }
        // The interface in the family it is laid out with on Linux, so the window's widths (and
        // its fit in 1024 pixels) are the same wherever the zip runs.
        if (interface_font) {
            QFont font = QGuiApplication::font();
            font.setFamily(kInterfaceFamily);
            QGuiApplication::setFont(font);
        }
        return true;
    }();
    (void)registered;
}

}  // namespace veltora::gui::qt
