// Console-only build: the desktop viewer is not part of this binary.
#include "gui/run_viewer.hpp"

namespace veltora::gui {

std::expected<void, std::string> run_viewer() {
    return std::unexpected(std::string("vizualizatorul grafic nu este inclus în această versiune"));
}

}  // namespace veltora::gui
