#pragma once
// The whole window content: header, mode bar, body and status footer.
#include "gui/app_state.hpp"
#include "gui/element.hpp"

namespace veltora::gui {

Element view(const ViewerApp& app);

// The bands of the frame, exposed for tests.
Element header_view(const ViewerApp& app);
Element mode_bar_view(const ViewerApp& app);
Element footer_view(const ViewerApp& app);

}  // namespace veltora::gui
