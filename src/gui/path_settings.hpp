#pragma once
// The path panel's actions: auto-detection, the native folder dialogs and the in-window folder
// explorer. Saving the fields to config.ini, or opening them for one run, is an effect
// (settings_update.hpp); nothing here writes a file or touches legacy files.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "gui/app_operations.hpp"
#include "gui/app_state.hpp"
#include "gui/effects.hpp"
#include "gui/path_text.hpp"

namespace veltora::gui {

inline constexpr std::string_view kWocDialogTitle = "Selectează Directorul WOC (Arhive Binare RazaDezi)";
inline constexpr std::string_view kFirDialogTitle = "Selectează Directorul FIR (Șabloane Chitanțe RazaDezi)";

// The path an input field names: its text without surrounding white space.
std::filesystem::path path_from_input(std::string_view text);
// The process's working directory, or "." when it cannot be read.
std::filesystem::path working_directory_or_dot();

// Fields are reset to the configured paths, so edits made before an earlier cancel are dropped.
void open_path_panel(ViewerApp& app);
// Fills the fields with detected paths; nothing is saved and `config` is unchanged.
void auto_detect_paths(ViewerApp& app);

OpenFolderDialog folder_dialog(const ViewerApp& app, PathTarget target);
// A cancelled dialog (no path) changes nothing.
void folder_picked(ViewerApp& app, PathTarget target, const std::optional<std::filesystem::path>& path);

void open_explorer(ViewerApp& app, PathTarget target);
// Only to an existing directory.
void explorer_navigate(ViewerApp& app, const std::filesystem::path& path);
// Puts the explorer's folder into its target's field (not saved) and closes the explorer.
void explorer_choose_current(ViewerApp& app);

}  // namespace veltora::gui
