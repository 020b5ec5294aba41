#pragma once
// The detail frame of one member: header card, date-range bar, tab bar and the current tab.
#include <string>

#include "gui/app_state.hpp"
#include "gui/element.hpp"

namespace veltora::gui {

Element member_detail_view(const ViewerApp& app, const MemberRecord& member);

// Caption "label (count)" unless count is 0; the current tab is marked "▶ " and has the primary look.
Element tab_button(DetailTab current, DetailTab tab, const std::string& label, std::size_t count);
// Primary look only when both range texts equal the preset's texts exactly.
Element range_preset_button(const ViewerApp& app, const std::string& start, const std::string& end,
                            const std::string& label);
std::string detail_tab_label(DetailTab tab);

}  // namespace veltora::gui
