#include <memory>
#include <ostream>

#include "gui/app_state.hpp"
#include "gui/qt/async_program.hpp"
#include "gui/qt/viewer_application.hpp"
#include "gui/run_viewer.hpp"
#include "gui/startup.hpp"
#include "gui/views/frame_texts.hpp"
#include "parsers/task_pool.hpp"

namespace veltora::gui {

namespace {

// The window says it too; standard error keeps it for an operator who started the viewer from a
// terminal or a script.
void report_refused_files(const ViewerApp& app, std::ostream& warnings) {
    for (const OversizedFile& file : app.dataset.refused_files) {
        warnings << "Avertisment: " << refused_file_notice(file, app.language) << '\n';
    }
}

}  // namespace

std::expected<void, std::string> run_viewer(const ViewerSession& session, std::ostream& warnings) {
    qt::keep_large_blocks_for_reuse();
    auto shown = qt::run_window([session, &warnings] {
        auto app = std::make_shared<ViewerApp>(start_viewer_app(session));
        report_refused_files(*app, warnings);
        return qt::async_viewer_program(std::move(app));
    });
    // The window's workers posted its answers through the toolkit; they end with the window
    // (see TaskPool::end_threads).
    worker_pool().end_threads();
    return shown;
}

}  // namespace veltora::gui
