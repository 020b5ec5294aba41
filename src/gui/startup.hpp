#pragma once
// The viewer's initial state: settings, archives, language, data of the configured WOC directory
// and the first account-sheet search. Never fails; what cannot be read stays empty.
#include <filesystem>

#include "gui/app_state.hpp"

namespace veltora::gui {

// Reads the settings file of default_config_path(); the console's "--config" never reaches it.
ViewerApp start_viewer_app();
ViewerApp start_viewer_app(const std::filesystem::path& config_path);
// With the session's folders over those of its settings file, for this run only (never saved by
// starting; the path panel shows them and "Salvează" writes what it shows).
ViewerApp start_viewer_app(const ViewerSession& session);

}  // namespace veltora::gui
