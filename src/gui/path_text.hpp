#pragma once
// How the viewer shows a path: text only, no look at the disk.
#include <filesystem>
#include <string>

namespace veltora::gui {

// Display and input-field form of a path; invalid UTF-8 becomes U+FFFD.
std::string path_to_text(const std::filesystem::path& path);

}  // namespace veltora::gui
