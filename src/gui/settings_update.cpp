#include "gui/settings_update.hpp"

#include <utility>

#include "gui/path_settings.hpp"

namespace veltora::gui {

bool settings_pending(const PendingEffects& pending) {
    return pending.paths.busy() || pending.institution.busy() || pending.language.busy();
}

Effects handle(ViewerApp& app, const msg::LanguageToggled&) {
    PendingEffects& pending = app.pending;
    const Language from = pending.language.busy() ? pending.language_asked : app.language;
    pending.language_asked = from == Language::Romanian ? Language::English : Language::Romanian;
    return {LoadLanguage{++pending.language.issued, pending.language_asked}};
}

void handle(ViewerApp& app, const msg::LanguageLoaded& m) {
    if (!app.pending.language.answered_by(m.generation)) return;
    app.pending.language.settled = m.generation;
    LegacyResult<LanguageResources> resources = m.resources.take();
    if (!resources) return;
    app.strings = std::move(*resources);
    app.language = m.language;
}

Effects path_fields_effect(ViewerApp& app, bool save) {
    ViewerConfig wanted{path_from_input(app.woc_input), path_from_input(app.fir_input)};
    if (save) app.config = wanted;
    return {ApplyPathFields{++app.pending.paths.issued, PathFieldsRequest{std::move(wanted), app.config_path, save}}};
}

bool adopt_path_fields(ViewerApp& app, const msg::PathFieldsApplied& m) {
    if (!app.pending.paths.answered_by(m.generation)) return false;
    app.pending.paths.settled = m.generation;
    PathFieldsOutcome outcome = m.outcome.take();
    app.status_message = std::move(outcome.status);
    app.status_is_error = outcome.is_error;
    if (!outcome.adopted) return false;
    app.config = std::move(outcome.adopted->config);
    app.loaded_woc_dir = std::move(outcome.adopted->woc_dir);
    app.archives = std::move(outcome.adopted->archives);
    app.path_panel_open = false;
    return true;
}

}  // namespace veltora::gui
