#pragma once
// The path panel's actions: auto-detection, the native folder dialogs and the in-window folder
// explorer. What they ask of the disk is an effect of the path lookup lane (path_lookup_lane.hpp),
// whose answers are applied here; saving the fields to config.ini, or opening them for one run, is
// an effect too (settings_update.hpp). Nothing here reads the disk.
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

// Fields are reset to the configured paths, so edits made before an earlier cancel are dropped.
void open_path_panel(ViewerApp& app);
// Asks for the detected paths; the answer fills the fields and says in the status line whether both
// exist. Nothing is saved and `config` is unchanged.
Effects auto_detect_paths(ViewerApp& app);

// Starts at the field's path; the host drops a start that does not exist.
OpenFolderDialog folder_dialog(const ViewerApp& app, PathTarget target);
// A cancelled dialog (no path) changes nothing.
void folder_picked(ViewerApp& app, PathTarget target, const std::optional<std::filesystem::path>& path);

// The explorer opens once its first folder is found: the field's path when it exists, else the
// working directory.
Effects open_explorer(ViewerApp& app, PathTarget target);
// Only to an existing directory: the answer moves the explorer, or leaves it where it was.
Effects explorer_navigate(ViewerApp& app, const std::filesystem::path& path);
// Puts the explorer's folder into its target's field (not saved) and closes the explorer.
void explorer_choose_current(ViewerApp& app);

// After the WOC field changed: asks for the FIR folder beside the new archive, which then replaces
// the FIR field (nothing is asked for an empty field).
Effects follow_woc_with_fir(ViewerApp& app);

}  // namespace veltora::gui
