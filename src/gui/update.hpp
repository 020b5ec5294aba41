#pragma once
// The only code that writes the viewer's state: one message at a time, applied completely.
#include "gui/app_state.hpp"
#include "gui/effects.hpp"
#include "gui/messages.hpp"

namespace veltora::gui {

// Applies `message` and returns the effects it asks for, in order: file work (each with a new
// generation of its kind) and folder dialogs. Their answers come back as messages. An answer to
// an older generation than the newest of its kind, or one already applied, changes nothing.
// After every message the disk facts the views show are looked up again (disk_facts.hpp).
Effects update(ViewerApp& app, const ViewerMessage& message);

}  // namespace veltora::gui
