#pragma once
// The language toggle and the path panel's save, as update() asks for them and applies their
// answers: the files themselves are read and written by effects (settings_work.hpp).
#include "gui/app_state.hpp"
#include "gui/effects.hpp"
#include "gui/messages.hpp"

namespace veltora::gui {

// A settings file being written (config.ini, institutie.ini) or the language files being read:
// operator messages wait for it, as they would for the write done on the UI thread, so each sees
// the paths and the texts of those before it.
bool settings_pending(const PendingEffects& pending);

Effects handle(ViewerApp& app, const msg::LanguageToggled&);
// A failed read leaves the language and the resources as they were.
void handle(ViewerApp& app, const msg::LanguageLoaded& m);

// The fields written to config.ini (`save`; the new paths stay in memory even when the write or
// the check fails) or only checked, for this run.
Effects path_fields_effect(ViewerApp& app, bool save);
// The status line of the answer; true when the paths were adopted: the panel is then closed, the
// archives of the new WOC directory known, and the caller asks for the data to be read again.
bool adopt_path_fields(ViewerApp& app, const msg::PathFieldsApplied& m);

}  // namespace veltora::gui
