// The viewer module's one exported symbol: the desktop viewer and the statement's PDF drawing for
// the executable, which loads this library only when it needs either (src/gui/viewer_module.hpp).
#include <memory>
#include <ostream>
#include <streambuf>

#include "export/statement.hpp"
#include "gui/run_viewer.hpp"
#include "gui/viewer_module.hpp"
#include "platform/utf8_path.hpp"

namespace veltora::gui {
namespace {

// Hands what the viewer prints to the executable's standard error, which keeps control
// characters from the terminal; this library's own std::cerr may be another runtime's.
class DiagnosticBuffer final : public std::streambuf {
public:
    explicit DiagnosticBuffer(DiagnosticWriter write) : write_(write) {}

protected:
    std::streamsize xsputn(const char* bytes, std::streamsize count) override {
        write_(bytes, static_cast<std::size_t>(count));
        return count;
    }
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        const char byte = traits_type::to_char_type(c);
        write_(&byte, 1);
        return c;
    }

private:
    DiagnosticWriter write_;
};

ViewerSession session_from(const ViewerModuleSession& given) {
    ViewerSession session{.config_path = platform::path_from_utf8(given.config_path)};
    if (given.has_woc_dir) session.woc_dir = platform::path_from_utf8(given.woc_dir);
    if (given.has_fir_dir) session.fir_dir = platform::path_from_utf8(given.fir_dir);
    return session;
}

bool module_run_viewer(const ViewerModuleSession& given, DiagnosticWriter diagnostics, std::string& error) {
    DiagnosticBuffer buffer(diagnostics);
    std::ostream warnings(&buffer);
    auto shown = run_viewer(session_from(given), warnings);
    if (!shown) error = std::move(shown.error());
    return shown.has_value();
}

bool module_render_statement_pdf(const Statement& statement, std::string& result) {
    auto pdf = render_statement_pdf(statement);
    result = pdf ? std::move(*pdf) : std::move(pdf.error());
    return pdf.has_value();
}

// The hold stays on this side of the boundary: the executable only carries the handle back.
void* module_hold_pdf_drawing() {
    std::shared_ptr<void> held = hold_pdf_drawing();
    return held ? new std::shared_ptr<void>(std::move(held)) : nullptr;
}

void module_release_pdf_drawing(void* held) { delete static_cast<std::shared_ptr<void>*>(held); }

constexpr ViewerModuleInterface kInterface{
    .interface_version = kViewerModuleInterfaceVersion,
    .statement_size = sizeof(Statement),
    .run_viewer = &module_run_viewer,
    .render_statement_pdf = &module_render_statement_pdf,
    .hold_pdf_drawing = &module_hold_pdf_drawing,
    .release_pdf_drawing = &module_release_pdf_drawing,
};

}  // namespace
}  // namespace veltora::gui

// VELTORA_MODULE_EXPORT: the build's mark for a symbol the loader looks up by name.
extern "C" VELTORA_MODULE_EXPORT const veltora::gui::ViewerModuleInterface* veltora_viewer_module() {
    return &veltora::gui::kInterface;
}
