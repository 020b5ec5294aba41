// A viewer module of another build: its interface version is not the executable's. The loader
// must refuse it before calling anything; each function ends the process if it is called.
#include <cstdlib>

#include "gui/viewer_module.hpp"

namespace {

bool never_run_viewer(const veltora::gui::ViewerModuleSession&, veltora::gui::DiagnosticWriter, std::string&) {
    std::abort();
}
bool never_render(const veltora::Statement&, std::string&) { std::abort(); }
void* never_hold() { std::abort(); }
void never_release(void*) { std::abort(); }

constexpr veltora::gui::ViewerModuleInterface kStale{
    .interface_version = veltora::gui::kViewerModuleInterfaceVersion + 1,
    .statement_size = 0,
    .run_viewer = &never_run_viewer,
    .render_statement_pdf = &never_render,
    .hold_pdf_drawing = &never_hold,
    .release_pdf_drawing = &never_release,
};

}  // namespace

extern "C" __attribute__((visibility("default"))) const veltora::gui::ViewerModuleInterface* veltora_viewer_module() {
    return &kStale;
}
