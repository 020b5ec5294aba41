#include <memory>

#include "gui/app_state.hpp"
#include "gui/qt/viewer_application.hpp"
#include "gui/run_viewer.hpp"
#include "gui/startup.hpp"
#include "gui/update.hpp"
#include "gui/views/view.hpp"

namespace veltora::gui {

std::expected<void, std::string> run_viewer() {
    return qt::run_window([] {
        auto app = std::make_shared<ViewerApp>(start_viewer_app());
        return qt::ViewerProgram{
            .update = [app](const ViewerMessage& message) { return update(*app, message); },
            .view = [app] { return view(*app); },
        };
    });
}

}  // namespace veltora::gui
