#pragma once
// The language toggle and the path panel's save, as update() asks for them and applies their
// answers: the files themselves are read and written by effects (settings_work.hpp).
#include "gui/app_state.hpp"
#include "gui/effects.hpp"
#include "gui/messages.hpp"

namespace veltora::gui {

Effects handle(ViewerApp& app, const msg::LanguageToggled&);

// The fields written to config.ini (`save`; the new paths stay in memory even when the write or
// the check fails) or only checked, for this run. Their answers: the settings lanes' apply
// (settings_lanes.hpp), defined beside these.
Effects path_fields_effect(ViewerApp& app, bool save);

}  // namespace veltora::gui
