#pragma once
// When the disk facts the views show are looked at again. update() asks with an ObserveDisk effect
// when a message changes what they depend on (the mode, the panel's fields, the explorer's folder,
// the configured or loaded FIR directory), when the operator opens a mode, the panel or a folder,
// reloads, and on the window's timer (DiskTick); never after every message. The newest answer wins.
#include "gui/app_state.hpp"
#include "gui/effects.hpp"
#include "gui/messages.hpp"

namespace veltora::gui {

// The parts of `app` the disk facts depend on, those not shown left empty.
DiskQuestion disk_question(const ViewerApp& app);

// After `message` was applied: the observation it calls for, if any.
Effects disk_observation_effects(ViewerApp& app, const ViewerMessage& message);

// The facts into the state; a part not asked is emptied (the views do not show it).
void apply_disk_facts(ViewerApp& app, DiskFacts facts);

// The timer asks in disk_observation_effects; a tick while an observation is on its way asks nothing.
void handle(ViewerApp& app, const msg::DiskTick&);

}  // namespace veltora::gui
