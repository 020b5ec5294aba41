#pragma once
// The only code that writes the viewer's state: one message at a time, applied completely.
#include "gui/app_state.hpp"
#include "gui/effects.hpp"
#include "gui/messages.hpp"

namespace veltora::gui {

// Applies `message` and returns the effects it asks for, in order: file work (each with a new
// generation of its kind) and folder dialogs. Their answers come back as messages, each applied
// by its lane (lanes.hpp). An answer to an older generation than the newest of its kind, or one
// already applied, changes nothing.
// update() itself touches no file: the disk facts the views show, the language files and the
// settings files are effects too (disk_observation.hpp, settings_update.hpp).
Effects update(ViewerApp& app, const ViewerMessage& message);

}  // namespace veltora::gui
