#pragma once
// The only code that changes the viewer's state: one message at a time, applied completely.
#include <optional>

#include "gui/app_operations.hpp"
#include "gui/app_state.hpp"
#include "gui/messages.hpp"
#include "gui/task.hpp"

namespace veltora::gui {

// Returns a task only for BrowseWoc and BrowseFir (the native folder dialog); the host runs it
// and sends its result back as WocFolderPicked / FirFolderPicked.
std::optional<FolderDialogTask> update(ViewerApp& app, const ViewerMessage& message);

// update() in two parts: what needs no legacy file is applied here, and the file work the message
// leaves (dataset load, loans and card, account-sheet search) is returned with copies of its inputs.
// update() is exactly update_immediate followed by finish_work_now on its work.
struct UpdateStep {
    std::optional<FolderDialogTask> dialog;
    WorkLeft work;
};
UpdateStep update_immediate(ViewerApp& app, const ViewerMessage& message);

}  // namespace veltora::gui
