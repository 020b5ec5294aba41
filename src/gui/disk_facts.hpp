#pragma once
// The facts about the disk that the views show: the resolved FIR directory, the path panel's
// validation lines, the explorer's folder listing and the receipt preview. They are looked up off
// the UI thread for an ObserveDisk effect (disk_observation.hpp), so neither update() nor drawing
// touches the disk; the views only read what is stored in ViewerApp.
#include <filesystem>
#include <string>
#include <vector>

#include "gui/disk_question.hpp"

namespace veltora::gui {

// The facts `question` asks for: the panel's lines while it is open, the listing while the
// explorer is open, the preview in the templates mode, the FIR directory always.
DiskFacts observe_disk(const DiskQuestion& question);

// Validation lines for the typed (untrimmed) field texts; each looks at the path and its copy one level up.
std::string woc_validation_line(const std::string& woc_input);
std::string fir_validation_line(const std::string& fir_input);

FolderMarker marker_of(const std::filesystem::path& dir);
// Sub-directories of `dir`, sorted by name in code-unit order; empty when the listing fails.
std::vector<std::filesystem::path> sub_folders(const std::filesystem::path& dir);
ExplorerListing list_folder(const std::filesystem::path& dir);

}  // namespace veltora::gui
