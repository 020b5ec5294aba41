#pragma once
// Members mode: the searchable member list on the left (every match, sortable), the selected
// member's detail on the right.
#include <cstddef>

#include "gui/app_state.hpp"
#include "gui/element.hpp"

namespace veltora::gui {

Element members_view(const ViewerApp& app);

}  // namespace veltora::gui
