#include "gui/qt/bundled_fonts.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>

namespace veltora::gui::qt {

void register_bundled_fonts() {
    static const bool registered = [] {
        const QDir folder(QCoreApplication::applicationDirPath() + QStringLiteral("/fonts"));
        for (const QString& name : folder.entryList({QStringLiteral("*.ttf")}, QDir::Files, QDir::Name)) {
            QFontDatabase::addApplicationFont(folder.filePath(name));
        }
        return true;
    }();
    (void)registered;
}

}  // namespace veltora::gui::qt
