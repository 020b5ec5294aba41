#pragma once
// The content area below the mode bar, chosen by the current mode.
#include "gui/app_state.hpp"
#include "gui/element.hpp"

namespace veltora::gui {

Element content_view(const ViewerApp& app);

}  // namespace veltora::gui
