#include "gui/path_settings.hpp"

#include <system_error>
#include <utility>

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
