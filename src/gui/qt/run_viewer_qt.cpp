#include <memory>

#include "gui/app_state.hpp"
#include "gui/qt/async_program.hpp"
#include "gui/qt/viewer_application.hpp"
#include "gui/run_viewer.hpp"
#include "gui/startup.hpp"

namespace veltora::gui {

std::expected<void, std::string> run_viewer() {
    qt::keep_large_blocks_for_reuse();
    return qt::run_window([] {
        return qt::async_viewer_program(std::make_shared<ViewerApp>(start_viewer_app()));
    });
}

}  // namespace veltora::gui
