// The desktop viewer and the statement's PDF drawing of the executable: both live in the viewer
// module beside it, loaded the first time either is asked for, so the console reports start
// without the window toolkit. A module that is missing, does not load or is of another build
// leaves the console as it is without a viewer: the entry falls back, a PDF fails with the reason.
#include <expected>
#include <memory>
#include <ostream>
#include <string>

#include <fmt/format.h>

#include "export/statement.hpp"
#include "gui/run_viewer.hpp"
#include "gui/viewer_module.hpp"
#include "platform/program_module.hpp"
#include "platform/utf8_path.hpp"

namespace veltora::gui {
namespace {

std::expected<const ViewerModuleInterface*, std::string> load_viewer_module() {
    const auto path = platform::program_module_path(kViewerModuleStem);
    if (!path) return std::unexpected(fmt::format("modulul vizualizatorului nu a fost găsit: {}", path.error()));
    const std::string shown = platform::utf8_from_path(*path);
    auto module = platform::ProgramModule::load(*path);
    if (!module) {
        return std::unexpected(
            fmt::format("modulul vizualizatorului {} nu a putut fi încărcat: {}", shown, module.error()));
    }
    const auto entry = reinterpret_cast<ViewerModuleEntry>(module->symbol(kViewerModuleEntry));
    const ViewerModuleInterface* exported = entry ? entry() : nullptr;
    if (exported == nullptr) {
        return std::unexpected(
            fmt::format("modulul vizualizatorului {} nu are intrarea {}", shown, kViewerModuleEntry));
    }
    if (exported->interface_version != kViewerModuleInterfaceVersion || exported->statement_size != sizeof(Statement)) {
        return std::unexpected(
            fmt::format("modulul vizualizatorului {} este al altei versiuni a programului "
                        "(interfața {}, așteptată {})",
                        shown, exported->interface_version, kViewerModuleInterfaceVersion));
    }
    return exported;
}

// Loaded once per process; a failure is remembered and told again on every later request.
const std::expected<const ViewerModuleInterface*, std::string>& viewer_module() {
    static const auto loaded = load_viewer_module();
    return loaded;
}

// Where the module's warnings go during run_viewer (the module takes a plain function).
std::ostream* viewer_warnings = nullptr;

void write_viewer_warning(const char* bytes, std::size_t size) {
    if (viewer_warnings) viewer_warnings->write(bytes, static_cast<std::streamsize>(size));
}

}  // namespace

std::expected<void, std::string> run_viewer(const ViewerSession& session, std::ostream& warnings) {
    const auto& module = viewer_module();
    if (!module) return std::unexpected(module.error());
    const ViewerModuleSession given{
        .config_path = platform::utf8_from_path(session.config_path),
        .has_woc_dir = session.woc_dir.has_value(),
        .woc_dir = session.woc_dir ? platform::utf8_from_path(*session.woc_dir) : std::string(),
        .has_fir_dir = session.fir_dir.has_value(),
        .fir_dir = session.fir_dir ? platform::utf8_from_path(*session.fir_dir) : std::string(),
    };
    viewer_warnings = &warnings;
    std::string error;
    const bool shown = (*module)->run_viewer(given, &write_viewer_warning, error);
    viewer_warnings->flush();
    viewer_warnings = nullptr;
    if (!shown) return std::unexpected(std::move(error));
    return {};
}

std::expected<std::string, std::string> render_statement_pdf(const Statement& statement) {
    const auto& module = viewer_module();
    if (!module) return std::unexpected(fmt::format("extrasul PDF nu poate fi desenat: {}", module.error()));
    std::string result;
    if (!(*module)->render_statement_pdf(statement, result)) return std::unexpected(std::move(result));
    return result;
}

std::shared_ptr<void> hold_pdf_drawing() {
    const auto& module = viewer_module();
    if (!module) return nullptr;
    void* held = (*module)->hold_pdf_drawing();
    if (held == nullptr) return nullptr;
    return std::shared_ptr<void>(held, [release = (*module)->release_pdf_drawing](void* h) { release(h); });
}

}  // namespace veltora::gui
