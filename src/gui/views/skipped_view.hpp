#pragma once
// What could not be read for what is on screen: a discreet notice in the footer that opens the
// list of what and why. Nothing at all when everything was read.
#include <optional>
#include <string>
#include <vector>

#include "gui/app_state.hpp"
#include "gui/element.hpp"

namespace veltora::gui {

// One line per file or record left out: the registers refused for their length, then, in the
// members mode, those of the shown card, and in the account-sheet mode those of the shown sheet.
std::vector<std::string> skipped_on_screen(const ViewerApp& app);

// "⚠ N fișiere sau înregistrări nu au putut fi citite", a button that opens and closes the list.
std::optional<Element> skipped_notice(const ViewerApp& app);
// The list, while it is open and not empty.
std::optional<Element> skipped_list_view(const ViewerApp& app);

}  // namespace veltora::gui
