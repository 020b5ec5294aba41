#include "gui/path_settings.hpp"

#include <system_error>
#include <utility>

#include <fmt/format.h>

#include "config/viewer_config.hpp"
#include "encoding/unicode.hpp"
#include "gui/app_operations.hpp"
#include "platform/utf8_path.hpp"

namespace veltora::gui {

namespace {

std::string& input_of(ViewerApp& app, PathTarget target) {
    return target == PathTarget::Woc ? app.woc_input : app.fir_input;
}

const std::string& input_of(const ViewerApp& app, PathTarget target) {
    return target == PathTarget::Woc ? app.woc_input : app.fir_input;
}

void set_status(ViewerApp& app, std::string message, bool is_error) {
    app.status_message = std::move(message);
    app.status_is_error = is_error;
}

// The configured paths become those of the records shown; the panel closes.
void adopt_configured_paths(ViewerApp& app) {
    app.loaded_woc_dir = resolve_woc_dir(app.config);
    // The archives belong to the newly loaded WOC directory, found the same way as at start-up.
    app.archives = discover_catalogue(app.loaded_woc_dir);
    app.path_panel_open = false;
}

}  // namespace

std::filesystem::path path_from_input(std::string_view text) { return platform::path_from_utf8(unicode::trim(text)); }

std::filesystem::path working_directory_or_dot() {
    std::error_code error;
    std::filesystem::path cwd = std::filesystem::current_path(error);
    if (error) return ".";
    return cwd;
}

void open_path_panel(ViewerApp& app) {
    app.woc_input = path_to_text(app.config.woc_dir);
    app.fir_input = path_to_text(app.config.fir_dir);
    app.status_message.reset();
    app.path_panel_open = true;
}

bool save_path_fields(ViewerApp& app) {
    // The new paths stay in memory even when the write or the check below fails.
    app.config.woc_dir = path_from_input(app.woc_input);
    app.config.fir_dir = path_from_input(app.fir_input);

    if (auto saved = save_config(app.config, app.config_path); !saved) {
        set_status(app, fmt::format("Eroare la scriere config.ini: {}", saved.error().description), true);
        return false;
    }
    if (!paths_valid(app.config)) {
        set_status(app, "Atenție: Una sau ambele căi nu există pe disc. config.ini a fost actualizat totuși.", true);
        return false;
    }

    set_status(app, "Configurație salvată și validată cu succes!", false);
    adopt_configured_paths(app);
    return true;
}

bool open_path_fields(ViewerApp& app) {
    ViewerConfig wanted{path_from_input(app.woc_input), path_from_input(app.fir_input)};
    // The folders as typed (or one level up, as the checks under the fields look): never a detected
    // stand-in for a folder that is not there.
    const auto found = [](const std::filesystem::path& typed) {
        return !typed.empty() && (path_exists(typed) || path_exists(std::filesystem::path("..") / typed));
    };
    if (!found(wanted.woc_dir) || !found(wanted.fir_dir)) {
        set_status(app, "Atenție: Una sau ambele căi nu există pe disc. Nimic nu a fost deschis.", true);
        return false;
    }
    app.config = std::move(wanted);
    set_status(app, "Arhiva a fost deschisă doar pentru această rulare; config.ini a rămas neschimbat.", false);
    adopt_configured_paths(app);
    return true;
}

void auto_detect_paths(ViewerApp& app) {
    const ViewerConfig detected = detect_default_paths();
    app.woc_input = path_to_text(detected.woc_dir);
    app.fir_input = path_to_text(detected.fir_dir);
    if (paths_valid(detected)) {
        set_status(app, "Căi detectate automat cu succes!", false);
    } else {
        set_status(app, "Detectare parțială. Vă rugăm să verificați dacă directoarele există.", true);
    }
}

OpenFolderDialog folder_dialog(const ViewerApp& app, PathTarget target) {
    OpenFolderDialog dialog;
    dialog.target = target;
    dialog.title = std::string(target == PathTarget::Woc ? kWocDialogTitle : kFirDialogTitle);
    std::filesystem::path start = path_from_input(input_of(app, target));
    if (!start.empty() && path_exists(start)) dialog.start_directory = std::move(start);
    return dialog;
}

void folder_picked(ViewerApp& app, PathTarget target, const std::optional<std::filesystem::path>& path) {
    if (!path) return;
    input_of(app, target) = path_to_text(*path);
    app.status_message.reset();
}

void open_explorer(ViewerApp& app, PathTarget target) {
    std::filesystem::path start = path_from_input(input_of(app, target));
    app.explorer_dir = !start.empty() && path_exists(start) ? std::move(start) : working_directory_or_dot();
    app.explorer_target = target;
}

void explorer_navigate(ViewerApp& app, const std::filesystem::path& path) {
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) app.explorer_dir = path;
}

void explorer_choose_current(ViewerApp& app) {
    if (app.explorer_target) {
        input_of(app, *app.explorer_target) = path_to_text(app.explorer_dir);
        app.status_message.reset();
    }
    app.explorer_target.reset();
}

}  // namespace veltora::gui
