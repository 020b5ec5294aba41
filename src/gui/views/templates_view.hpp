#pragma once
// The FIR directory's state, the fields of chitanta.xml and a receipt preview printed with it.
// Building it resolves the FIR directory and re-reads the template for the preview (small reads).
#include "gui/app_state.hpp"
#include "gui/element.hpp"

namespace veltora::gui {

Element templates_view(const ViewerApp& app);

}  // namespace veltora::gui
