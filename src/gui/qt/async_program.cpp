#include "gui/qt/async_program.hpp"

#include <utility>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "gui/async_viewer.hpp"
#include "gui/update.hpp"
#include "gui/views/view.hpp"

namespace veltora::gui::qt {

ViewerProgram async_viewer_program(std::shared_ptr<ViewerApp> app) {
    // Made when the window attaches its job pool; until then messages are handled synchronously.
    auto driver = std::make_shared<std::unique_ptr<AsyncViewer>>();
    return ViewerProgram{
        .update = [app, driver](const ViewerMessage& message) {
            return *driver ? (*driver)->update(message) : update(*app, message);
        },
        .view = [app] { return view(*app); },
        .attach = [app, driver](JobExecutor& jobs) { *driver = std::make_unique<AsyncViewer>(*app, jobs); },
        .holding = [driver] { return *driver && (*driver)->holding(); },
    };
}

void keep_large_blocks_for_reuse() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024);
#endif
}

}  // namespace veltora::gui::qt
