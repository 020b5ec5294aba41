#pragma once
// Whether config.ini may be written at a given path, and which file a write replaces.
//
// The settings are never worth a legacy file: a write goes only to a path that does not exist
// yet or to a single-link regular file that already holds settings (or nothing), never to a
// device, FIFO or directory, never to a file named like a legacy file, and never into the WOC
// or FIR directory or any folder that holds legacy files (the archive folders).
#include <expected>
#include <filesystem>

#include "config/viewer_config.hpp"

namespace veltora {

// The regular file to replace (symbolic links followed, so a link keeps pointing at the new
// file), or why nothing may be written there.
std::expected<std::filesystem::path, SaveError> settings_write_target(const std::filesystem::path& settings_path,
                                                                      const ViewerConfig& config);

}  // namespace veltora
