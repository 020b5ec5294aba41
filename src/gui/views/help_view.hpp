#pragma once
// The help page (F1): what each mode shows and every keyboard shortcut of the window.
#include "gui/app_state.hpp"
#include "gui/element.hpp"

namespace veltora::gui {

Element help_view(const ViewerApp& app);

}  // namespace veltora::gui
