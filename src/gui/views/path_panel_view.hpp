#pragma once
// The path configuration panel: the WOC and FIR fields with the validation lines that update()
// found for the typed paths (woc_check, fir_check).
#include "gui/app_state.hpp"
#include "gui/element.hpp"

namespace veltora::gui {

Element path_panel_view(const ViewerApp& app);

}  // namespace veltora::gui
