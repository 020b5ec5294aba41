#pragma once
// The in-window folder explorer opened from the path panel. Building it lists explorer_dir.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "gui/app_state.hpp"
#include "gui/element.hpp"

namespace veltora::gui {

Element explorer_view(const ViewerApp& app);

// Sub-directories of `dir`, sorted by name in code-unit order; empty when the listing fails.
std::vector<std::filesystem::path> sub_folders(const std::filesystem::path& dir);
// `dir` without its last component, from the path text alone; nothing at a root or when nothing would remain.
std::optional<std::filesystem::path> parent_folder(const std::filesystem::path& dir);

}  // namespace veltora::gui
