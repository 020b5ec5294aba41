/*
 * Builds the set of callbacks through which the window drives the viewer, and tunes the glibc
 * allocator for it. The callbacks share one app and one driver slot. Messages go straight to
 * update_now until attach fills that slot, and through the AsyncViewer from then on.
 */
#include "gui/qt/async_program.hpp"

#include <utility>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "gui/async_viewer.hpp"
#include "gui/effect_runner.hpp"
#include "gui/run_viewer.hpp"
#include "gui/views/view.hpp"

namespace veltora::gui::qt {

ViewerProgram async_viewer_program(std::shared_ptr<ViewerApp> app) {
    // Made when the window attaches its effect pool; until then messages are handled synchronously.
    auto driver = std::make_shared<std::unique_ptr<AsyncViewer>>();
    // The callbacks hold copies of the outer pointer, so the AsyncViewer that attach puts inside
    // it is seen by the others at once.
    return ViewerProgram{
        .update =
            [app, driver](const ViewerMessage& message) {
                if (*driver) return (*driver)->update(message);
                std::vector<OpenFolderDialog> dialogs;
                // At most one dialog comes back here; the list gives both paths the same return
                // type.
                if (auto dialog = update_now(*app, message)) dialogs.push_back(std::move(*dialog));
                return dialogs;
            },
        .view = [app] { return view(*app); },
        .attach =
            [app, driver](EffectExecutor& effects) {
                FileWork files;
                // The statement's pages are drawn on the worker too: QPdfWriter and QPainter need no
                // GUI thread.
                files.statement_pdf = [](const StatementPdfRequest& request, const WorkControl& control) {
                    return write_statement_pdf(request, StatementPdfRenderer(&render_statement_pdf), control);
                };
                *driver = std::make_unique<AsyncViewer>(*app, effects, std::move(files));
            },
        .holding = [app, driver] { return *driver && (*driver)->holding() && app->dataset.progress_total == 0; },
        .menus = [app] { return menu_bar_view(*app); },
        .about = [app](std::string_view version,
                       std::string_view qt_version) { return about_text(*app, version, qt_version); },
        .host_requests = [driver] { return *driver ? (*driver)->take_host_requests() : std::vector<HostRequest>{}; },
        .text = [app](std::string_view key) { return viewer_text(*app, key); },
    };
}

void keep_large_blocks_for_reuse() {
#if defined(__GLIBC__)
    // A list of 20,000 × 784 bytes is 15,680,000 bytes, under this limit of 33,554,432, so it
    // comes from the heap.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    // Free memory at the top of the heap goes back to the system only beyond 512 MiB. With the
    // default limit, freeing a large list there would return its pages and the next list would
    // fault them in again.
    mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024);
#endif
}

}  // namespace veltora::gui::qt
