#include "gui/startup.hpp"

#include <utility>

#include "config/viewer_config.hpp"
#include "gui/app_operations.hpp"
#include "gui/effect_runner.hpp"
#include "gui/institution_edit.hpp"
#include "gui/path_lookups.hpp"
#include "gui/path_settings.hpp"
#include "localization/language.hpp"
#include "parsers/fir/receipt_template.hpp"

namespace veltora::gui {

namespace {

// The viewer always starts in Romanian. The built-in file is part of the program and parses, so
// the last fallback (empty texts) is only a guard; no view draws these texts.
LanguageResources romanian_resources() {
    if (auto loaded = load_language_resources(Language::Romanian)) return std::move(*loaded);
    if (auto builtin = parse_language_file(builtin_language_file(Language::Romanian))) return std::move(*builtin);
    return LanguageResources{};
}

}  // namespace

ViewerApp start_viewer_app() { return start_viewer_app(default_config_path()); }

ViewerApp start_viewer_app(const std::filesystem::path& config_path) {
    return start_viewer_app(ViewerSession{.config_path = config_path, .woc_dir = {}, .fir_dir = {}});
}

ViewerApp start_viewer_app(const ViewerSession& session) {
    ViewerApp app;  // every text, list and flag at its initial value

    app.config_path = session.config_path;
    LoadedConfig loaded = load_config(session.config_path);
    app.config = std::move(loaded.config);
    // The command line's folders win, as in the console; a WOC folder given is no first run.
    if (session.woc_dir) {
        app.config.woc_dir = *session.woc_dir;
        loaded.needs_setup = false;
    }
    if (session.fir_dir) app.config.fir_dir = *session.fir_dir;

    app.dataset.loaded_woc_dir = resolve_woc_dir(app.config);
    app.dataset.loaded_fir_dir = resolve_fir_dir(app.config);
    app.dataset.receipt_template = load_receipt_template(app.dataset.loaded_fir_dir);
    app.institution =
        institution_or_default(load_institution(institution_path(session.config_path)), default_institution_name(app));
    app.dataset.archives = discover_catalogue(app.dataset.loaded_woc_dir);

    app.strings = romanian_resources();
    app.language = Language::Romanian;

    app.paths.panel_open = loaded.needs_setup || !paths_valid(app.config);
    app.paths.woc_input = path_to_text(app.config.woc_dir);
    app.paths.fir_input = path_to_text(app.config.fir_dir);
    if (app.paths.panel_open) {
        app.status_message = "Configurare inițială: verificați sau selectați căile către WOC și FIR.";
    }
    // A settings file that could not be written, or was left alone, is said in the status line,
    // which the path panel shows.
    if (loaded.notice) {
        app.status_message = *loaded.notice;
        app.paths.panel_open = true;
    }
    app.status_is_error = true;

    app.paths.explorer_dir = working_directory_or_dot();
    app.paths.explorer_target.reset();

    // The records and the first account sheet, read the way a message asks for them.
    update_now(app, msg::LoadConfiguredData{});
    return app;
}

}  // namespace veltora::gui
