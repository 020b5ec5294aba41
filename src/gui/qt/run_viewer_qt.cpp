#include "gui/run_viewer.hpp"

namespace veltora::gui {

std::expected<void, std::string> run_viewer() {
    return std::unexpected(std::string("vizualizatorul grafic nu este încă disponibil"));
}

}  // namespace veltora::gui
