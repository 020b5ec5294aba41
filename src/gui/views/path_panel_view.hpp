#pragma once
// The path configuration panel: the WOC and FIR fields with live validation lines.
// Building it tests the typed paths against the file system; it never writes anything.
#include <string>

#include "gui/app_state.hpp"
#include "gui/element.hpp"

namespace veltora::gui {

Element path_panel_view(const ViewerApp& app);

// Validation lines for the typed (untrimmed) field texts; each looks at the path and its copy one level up.
std::string woc_validation_line(const std::string& woc_input);
std::string fir_validation_line(const std::string& fir_input);

}  // namespace veltora::gui
