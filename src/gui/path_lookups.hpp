#pragma once
// The path panel's questions to the disk, answered off the UI thread (path_lookup_lane.hpp): the
// default folders, the explorer's first folder and each folder walked to, the FIR folder beside a
// new WOC folder. update() only asks and applies the answers (path_settings.cpp).
#include <filesystem>
#include <optional>

#include "gui/effects.hpp"
#include "gui/messages.hpp"

namespace veltora::gui {

// The FIR folder beside the archive that holds `woc` (a sibling "FIR" or "fir" of the WOC folder or
// of one of its two parents, nearest first, holding chitanta.xml); none when there is none.
std::optional<std::filesystem::path> fir_beside(const std::filesystem::path& woc);

// The process's working directory, or "." when it cannot be read.
std::filesystem::path working_directory_or_dot();

msg::PathLookedUp answer_of(const DetectPaths& effect);
msg::PathLookedUp answer_of(const FindExplorerStart& effect);
msg::PathLookedUp answer_of(const CheckExplorerFolder& effect);
msg::PathLookedUp answer_of(const FindFirBeside& effect);

}  // namespace veltora::gui
