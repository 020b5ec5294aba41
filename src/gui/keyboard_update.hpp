#pragma once
// update()'s handlers of the keyboard actions (keyboard_messages.hpp) and the rule for leaving the
// path panel that the mode shortcuts share with them.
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

}  // namespace veltora::gui
