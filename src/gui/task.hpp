#pragma once
// Work that update() hands to the host: the native folder dialogs. Their results come back as messages.
#include <filesystem>
#include <optional>
#include <string>

#include "gui/messages.hpp"

namespace veltora::gui {

struct FolderDialogTask {
    PathTarget target;                                   // WocFolderPicked or FirFolderPicked on completion
    std::string title;                                   // dialog title
    std::optional<std::filesystem::path> start_directory;  // only when it names an existing path
    bool operator==(const FolderDialogTask&) const = default;
};

}  // namespace veltora::gui
