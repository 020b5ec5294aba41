/*
 * Starts the work on the settings files and lands its answers in the state. The request functions
 * raise a lane's `issued` counter and send that number with the effect; the apply side checks the
 * number that comes back, settles it, then takes the result. A language answer replaces texts and
 * language together, while adopted paths lead on to a reload.
 */
#include "gui/settings_update.hpp"

#include <utility>

#include "gui/path_settings.hpp"
#include "gui/settings_lanes.hpp"
#include "gui/update_steps.hpp"

namespace veltora::gui {

Effects handle(ViewerApp& app, const msg::LanguageToggled&) {
    PendingEffects& pending = app.pending;
    // A toggle during a load starts from the language last asked for, not the one shown: with
    // Romanian shown and English on its way, a second press asks for Romanian again.
    const Language from = pending.language.busy() ? pending.language_asked : app.language;
    pending.language_asked = from == Language::Romanian ? Language::English : Language::Romanian;
    return {LoadLanguage{++pending.language.issued, pending.language_asked}};
}

gui::Effects LanguageLane::apply(ViewerApp& app, const msg::LanguageLoaded& answer) {
    if (!app.pending.language.answered_by(answer.generation)) return {};
    // Settled before the result is looked at, so a failed read also ends the wait.
    app.pending.language.settled = answer.generation;
    LegacyResult<LanguageResources> resources = answer.resources.take();
    if (!resources) return {};
    app.strings = std::move(*resources);
    app.language = answer.language;
    return {};
}

Effects path_fields_effect(ViewerApp& app, bool save) {
    ViewerConfig wanted{path_from_input(app.paths.woc_input), path_from_input(app.paths.fir_input)};
    if (save) app.config = wanted;
    return {ApplyPathFields{++app.pending.paths.issued, PathFieldsRequest{std::move(wanted), app.config_path, save}}};
}

namespace {

// The status line of the answer; true when the paths were adopted: the panel is then closed and
// the archives of the new WOC directory known.
bool adopt_path_fields(ViewerApp& app, const msg::PathFieldsApplied& m) {
    if (!app.pending.paths.answered_by(m.generation)) return false;
    app.pending.paths.settled = m.generation;
    PathFieldsOutcome outcome = m.outcome.take();
    app.status_message = std::move(outcome.status);
    app.status_is_error = outcome.is_error;
    // The status line is already replaced here, so a failure is reported while the loaded folders
    // and the open panel stay as they were.
    if (!outcome.adopted) return false;
    app.config = std::move(outcome.adopted->config);
    app.dataset.loaded_woc_dir = std::move(outcome.adopted->woc_dir);
    app.dataset.archives = std::move(outcome.adopted->archives);
    app.paths.panel_open = false;
    return true;
}

}  // namespace

gui::Effects PathFieldsLane::apply(ViewerApp& app, const msg::PathFieldsApplied& answer) {
    // Must come before adopt_path_fields, which overwrites the loaded WOC directory and its
    // archives.
    remember_dataset_origin(app);
    if (!adopt_path_fields(app, answer)) return {};
    return reload_effects(app);
}

}  // namespace veltora::gui
