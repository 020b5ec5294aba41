#include <memory>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "gui/app_state.hpp"
#include "gui/qt/async_program.hpp"
#include "gui/qt/viewer_application.hpp"
#include "gui/run_viewer.hpp"
#include "gui/startup.hpp"

namespace veltora::gui {

namespace {

// Every member filter builds a new list of record copies (up to 20,000 × 784 bytes) and frees the
// previous one. By default glibc maps such blocks afresh and unmaps them on free, so each keystroke
// in the member search paid for thousands of page faults (tens of milliseconds on the UI thread).
// Blocks up to 32 MiB now come from the heap, which keeps what is freed for the next list.
void keep_large_blocks_for_reuse() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024);
#endif
}

}  // namespace

std::expected<void, std::string> run_viewer() {
    keep_large_blocks_for_reuse();
    return qt::run_window([] {
        return qt::async_viewer_program(std::make_shared<ViewerApp>(start_viewer_app()));
    });
}

}  // namespace veltora::gui
