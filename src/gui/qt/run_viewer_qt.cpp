#include <iostream>
#include <memory>

#include "gui/app_state.hpp"
#include "gui/qt/async_program.hpp"
#include "gui/qt/viewer_application.hpp"
#include "gui/run_viewer.hpp"
#include "gui/startup.hpp"
#include "gui/views/frame_texts.hpp"

namespace veltora::gui {

namespace {

// The window says it too; standard error keeps it for an operator who started the viewer from a
// terminal or a script.
void report_refused_files(const ViewerApp& app) {
    for (const OversizedFile& file : app.refused_files) {
        std::cerr << "Avertisment: " << refused_file_notice(file, app.language) << '\n';
    }
}

}  // namespace

std::expected<void, std::string> run_viewer(const ViewerSession& session) {
    qt::keep_large_blocks_for_reuse();
    return qt::run_window([session] {
        auto app = std::make_shared<ViewerApp>(start_viewer_app(session));
        report_refused_files(*app);
        return qt::async_viewer_program(std::move(app));
    });
}

}  // namespace veltora::gui
