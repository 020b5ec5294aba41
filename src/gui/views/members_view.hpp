#pragma once
// Members mode: the searchable member list on the left, the selected member's detail on the right.
#include <cstddef>

#include "gui/app_state.hpp"
#include "gui/element.hpp"

namespace veltora::gui {

// At most this many member rows are built, however many members match.
inline constexpr std::size_t kMemberRowLimit = 120;

Element members_view(const ViewerApp& app);

}  // namespace veltora::gui
