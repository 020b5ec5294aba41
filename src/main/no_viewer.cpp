// Console-only build: the desktop viewer is not part of this binary.
#include "gui/run_viewer.hpp"

namespace veltora::gui {

std::expected<void, std::string> run_viewer(const ViewerSession&, std::ostream&) {
    return std::unexpected(std::string("vizualizatorul grafic nu este inclus în această versiune"));
}

std::expected<std::string, std::string> render_statement_pdf(const Statement&) {
    return std::unexpected(std::string(
        "extrasul PDF nu este disponibil în această versiune (fără interfață grafică); folosiți .xlsx sau .csv"));
}

std::shared_ptr<void> hold_pdf_drawing() { return nullptr; }

}  // namespace veltora::gui
