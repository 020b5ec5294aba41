#include "gui/qt/async_program.hpp"

#include <utility>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "gui/async_viewer.hpp"
#include "gui/effect_runner.hpp"
#include "gui/views/view.hpp"

namespace veltora::gui::qt {

ViewerProgram async_viewer_program(std::shared_ptr<ViewerApp> app) {
    // Made when the window attaches its effect pool; until then messages are handled synchronously.
    auto driver = std::make_shared<std::unique_ptr<AsyncViewer>>();
    return ViewerProgram{
        .update = [app, driver](const ViewerMessage& message) {
            if (*driver) return (*driver)->update(message);
            std::vector<OpenFolderDialog> dialogs;
            if (auto dialog = update_now(*app, message)) dialogs.push_back(std::move(*dialog));
            return dialogs;
        },
        .view = [app] { return view(*app); },
        .attach = [app, driver](EffectExecutor& effects) { *driver = std::make_unique<AsyncViewer>(*app, effects); },
        .holding = [driver] { return *driver && (*driver)->holding(); },
        .menus = [app] { return menu_bar_view(*app); },
        .about = [app](std::string_view version, std::string_view qt_version) {
            return about_text(*app, version, qt_version);
        },
    };
}

void keep_large_blocks_for_reuse() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024);
#endif
}

}  // namespace veltora::gui::qt
