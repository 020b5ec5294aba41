#pragma once
// The member detail tabs other than the summary: card lists, loans and guarantors.
#include "gui/app_state.hpp"
#include "gui/element.hpp"

namespace veltora::gui {

Element detail_tab_content(const ViewerApp& app, const MemberRecord& member);

}  // namespace veltora::gui
