#pragma once
// The in-window folder explorer opened from the path panel: explorer_dir and the listing of it
// that update() keeps in the state.
#include <filesystem>
#include <optional>

#include "gui/app_state.hpp"
#include "gui/element.hpp"

namespace veltora::gui {

Element explorer_view(const ViewerApp& app);

// `dir` without its last component, from the path text alone; nothing at a root or when nothing would remain.
std::optional<std::filesystem::path> parent_folder(const std::filesystem::path& dir);

}  // namespace veltora::gui
