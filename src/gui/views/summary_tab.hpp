#pragma once
// The "Sinteză & Fond" tab: five figure cards and the member's identity box.
#include <string>

#include "gui/app_state.hpp"
#include "gui/element.hpp"

namespace veltora::gui {

Element summary_tab(const ViewerApp& app, const MemberRecord& member);

// A bordered card taking an equal share of its row's width.
Element summary_card(const std::string& title, const std::string& value, const std::string& subtitle);
// A 150-wide label and its value.
Element label_value_row(const std::string& label, const std::string& value);

}  // namespace veltora::gui
