/*
 * Turns the path panel's actions into lookup effects and applies the answers to the fields, the
 * explorer and the status line. An action that needs the disk raises the lane's issued counter and
 * returns an effect bearing that number. The answer later arrives at PathLookupLane::apply, which
 * lets it through by its generation and picks the matching apply_lookup overload. The fields hold
 * text, turned into a path only when an action needs one.
 */
#include "gui/path_settings.hpp"

#include <cstdint>
#include <utility>
#include <variant>

#include "encoding/unicode.hpp"
#include "gui/app_operations.hpp"
#include "gui/path_lookup_lane.hpp"
#include "platform/utf8_path.hpp"

namespace veltora::gui {

namespace {

std::string& input_of(ViewerApp& app, PathTarget target) {
    return target == PathTarget::Woc ? app.paths.woc_input : app.paths.fir_input;
}

const std::string& input_of(const ViewerApp& app, PathTarget target) {
    return target == PathTarget::Woc ? app.paths.woc_input : app.paths.fir_input;
}

void set_status(ViewerApp& app, std::string message, bool is_error) {
    app.status_message = std::move(message);
    app.status_is_error = is_error;
}

// The answer of the newest lookup, not applied yet, is applied once; any other is dropped.
bool settles_lookup(ViewerApp& app, std::uint64_t generation) {
    EffectLane& lookups = app.pending.path_lookup;
    if (!lookups.answered_by(generation)) return false;
    lookups.settled = generation;
    return true;
}

// Both fields are overwritten even when the detection is not valid, so the operator can correct
// what was found.
void apply_lookup(ViewerApp& app, const msg::PathsDetected& answer) {
    app.paths.woc_input = path_to_text(answer.woc_dir);
    app.paths.fir_input = path_to_text(answer.fir_dir);
    if (answer.valid) {
        set_status(app, "Căi detectate automat cu succes!", false);
    } else {
        set_status(app, "Detectare parțială. Vă rugăm să verificați dacă directoarele există.", true);
    }
}

// Folder and target are set together, since explorer_choose_current needs both: the target says
// which field receives the folder.
void apply_lookup(ViewerApp& app, const msg::ExplorerStartFound& answer) {
    app.paths.explorer_dir = answer.dir;
    app.paths.explorer_target = answer.target;
}

void apply_lookup(ViewerApp& app, const msg::ExplorerFolderChecked& answer) {
    if (answer.is_folder) app.paths.explorer_dir = answer.path;
}

void apply_lookup(ViewerApp& app, const msg::FirBesideFound& answer) {
    // When no FIR folder was found the field keeps its text.
    if (answer.fir_dir) app.paths.fir_input = path_to_text(*answer.fir_dir);
}

}  // namespace

std::filesystem::path path_from_input(std::string_view text) { return platform::path_from_utf8(unicode::trim(text)); }

void open_path_panel(ViewerApp& app) {
    app.paths.woc_input = path_to_text(app.config.woc_dir);
    app.paths.fir_input = path_to_text(app.config.fir_dir);
    app.status_message.reset();
    app.paths.panel_open = true;
}

// All lookups share one counter, so a new question of whatever kind outdates the one before it. If
// issued is 4, this asks as 5, and an answer numbered 4 is dropped.
Effects auto_detect_paths(ViewerApp& app) { return {DetectPaths{++app.pending.path_lookup.issued}}; }

OpenFolderDialog folder_dialog(const ViewerApp& app, PathTarget target) {
    OpenFolderDialog dialog;
    dialog.target = target;
    dialog.title = std::string(target == PathTarget::Woc ? kWocDialogTitle : kFirDialogTitle);
    std::filesystem::path start = path_from_input(input_of(app, target));
    // For an empty field the start directory is left unset.
    if (!start.empty()) dialog.start_directory = std::move(start);
    return dialog;
}

void folder_picked(ViewerApp& app, PathTarget target, const std::optional<std::filesystem::path>& path) {
    if (!path) return;
    input_of(app, target) = path_to_text(*path);
    app.status_message.reset();
}

Effects open_explorer(ViewerApp& app, PathTarget target) {
    return {FindExplorerStart{++app.pending.path_lookup.issued, target, path_from_input(input_of(app, target))}};
}

Effects explorer_navigate(ViewerApp& app, const std::filesystem::path& path) {
    return {CheckExplorerFolder{++app.pending.path_lookup.issued, path}};
}

void explorer_choose_current(ViewerApp& app) {
    // Without a target no field is changed and the status line stays as it is.
    if (app.paths.explorer_target) {
        input_of(app, *app.paths.explorer_target) = path_to_text(app.paths.explorer_dir);
        app.status_message.reset();
    }
    app.paths.explorer_target.reset();
}

Effects follow_woc_with_fir(ViewerApp& app) {
    const std::filesystem::path woc = path_from_input(app.paths.woc_input);
    // A field of blanks counts as empty too. The counter is not raised then, so a lookup asked
    // earlier remains the newest and its answer still applies.
    if (woc.empty()) return {};
    return {FindFirBeside{++app.pending.path_lookup.issued, woc}};
}

gui::Effects PathLookupLane::apply(ViewerApp& app, const msg::PathLookedUp& answer) {
    if (!settles_lookup(app, answer.generation)) return {};
    // The overload is chosen by the type of the answer held, so a new kind of answer needs its own
    // apply_lookup or this does not compile.
    std::visit([&app](const auto& looked_up) { apply_lookup(app, looked_up); }, answer.answer);
    return {};
}

}  // namespace veltora::gui
