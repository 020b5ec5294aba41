#pragma once
// The one entry of the viewer module (veltora-viewer.so / .dll), loaded by the executable at run
// time so that the console starts without the window toolkit: the desktop viewer and the
// statement's PDF drawing. Both sides are built from the same sources by the same compiler; the
// version tells a module of another build apart before anything is called.
#include <cstddef>
#include <cstdint>
#include <string>

namespace veltora {
struct Statement;
}

namespace veltora::gui {

// Raised whenever this struct, the meaning of its functions or the layout of `Statement` changes.
inline constexpr std::uint32_t kViewerModuleInterfaceVersion = 2;
inline constexpr const char* kViewerModuleStem = "veltora-viewer";
inline constexpr const char* kViewerModuleEntry = "veltora_viewer_module";

// Writes bytes to the executable's standard error (through its terminal-safe buffer).
using DiagnosticWriter = void (*)(const char* bytes, std::size_t size);

// The folders the window starts on, as UTF-8 text: only plain values cross to the module.
struct ViewerModuleSession {
    std::string config_path;
    bool has_woc_dir = false;
    std::string woc_dir;
    bool has_fir_dir = false;
    std::string fir_dir;
};

struct ViewerModuleInterface {
    std::uint32_t interface_version;
    std::size_t statement_size;  // sizeof(Statement) where the module was built: another layout, another build
    // Runs the viewer until its window closes. False, with the reason in `error`, when no window
    // could be opened. The module's own warnings go to `diagnostics`.
    bool (*run_viewer)(const ViewerModuleSession& session, DiagnosticWriter diagnostics, std::string& error);
    // The statement as PDF bytes in `result`; false with the reason in `result`.
    bool (*render_statement_pdf)(const Statement& statement, std::string& result);
    // What PDF drawing needs on several threads at once (the toolkit's application object), made
    // on the calling thread and kept until the handle is given back to release_pdf_drawing.
    void* (*hold_pdf_drawing)();
    void (*release_pdf_drawing)(void* held);
};

// The type of the exported entry named kViewerModuleEntry.
using ViewerModuleEntry = const ViewerModuleInterface* (*)();

}  // namespace veltora::gui
