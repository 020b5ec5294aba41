#pragma once
// The only code that changes the viewer's state: one message at a time, applied completely.
#include <optional>

#include "gui/app_state.hpp"
#include "gui/messages.hpp"
#include "gui/task.hpp"

namespace veltora::gui {

// Returns a task only for BrowseWoc and BrowseFir (the native folder dialog); the host runs it
// and sends its result back as WocFolderPicked / FirFolderPicked.
std::optional<FolderDialogTask> update(ViewerApp& app, const ViewerMessage& message);

}  // namespace veltora::gui
