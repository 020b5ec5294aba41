#pragma once
// update()'s handlers of the keyboard actions (keyboard_messages.hpp) and the rule for leaving the
// path panel that the mode shortcuts share with them.
#include <filesystem>
#include <optional>

#include "gui/app_state.hpp"
#include "gui/effects.hpp"

namespace veltora::gui {

// The path panel (and the explorer over it) is left only while records are shown: without them it
// is the only way to load some, as the hidden close buttons say. True when the panel is no longer shown.
bool leave_path_panel(ViewerApp& app);

void handle(ViewerApp& app, const msg::EscapePressed&);
void handle(ViewerApp& app, const msg::FindAsked&);
void handle(ViewerApp& app, const msg::HelpToggled&);
void handle(ViewerApp& app, const msg::DetailTabStepped& m);

// The FIR folder beside the archive that holds `woc` (a sibling "FIR" or "fir" of the WOC folder or
// of one of its two parents, nearest first, holding chitanta.xml); none when there is none.
std::optional<std::filesystem::path> fir_beside(const std::filesystem::path& woc);
// After the WOC field changed: a FIR folder beside the new archive replaces the FIR field.
void follow_woc_with_fir(ViewerApp& app);

}  // namespace veltora::gui
