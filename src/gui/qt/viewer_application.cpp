#include "gui/qt/viewer_application.hpp"

#include <QApplication>
#include <QEventLoop>
#include <vector>

#include "gui/qt/bundled_fonts.hpp"
#include "gui/qt/platform_probe.hpp"
#include "gui/qt/window_fit.hpp"

namespace veltora::gui::qt {

std::expected<QApplication*, std::string> viewer_application() {
    if (QCoreApplication* existing = QCoreApplication::instance()) {
        if (auto* application = qobject_cast<QApplication*>(existing)) return application;
        return std::unexpected(std::string("procesul are deja o aplicație Qt fără ferestre"));
    }
    const auto platform = choose_platform(system_platform_environment());
    if (!platform) return std::unexpected(platform.error());

    // Qt keeps argc and argv for the life of the application, so they live as long as the process.
    static std::string program_name = "veltora-legacy-viewer";
    static std::string platform_flag = "-platform";
    static std::string platform_name;
    platform_name = *platform;
    static std::vector<char*> arguments = {program_name.data(), platform_flag.data(), platform_name.data(), nullptr};
    static int argument_count = 3;
    // Deliberately never deleted: there is one per process and it must outlive every window.
    auto* application = new QApplication(argument_count, arguments.data());
    register_bundled_fonts();
    return application;
}

std::expected<void, std::string> run_window(const std::function<ViewerProgram()>& make_program) {
    const auto application = viewer_application();
    if (!application) return std::unexpected(application.error());
    ViewerWindow window(make_program());
    // A local loop ends with this window, whatever other windows the process has open.
    QEventLoop loop;
    QObject::connect(&window, &ViewerWindow::closed, &loop, &QEventLoop::quit);
    fit_to_available_area(window);
    window.show();
    loop.exec();
    return {};
}

}  // namespace veltora::gui::qt
