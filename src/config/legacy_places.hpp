#pragma once
// Where the legacy program keeps its files, for the rules on where this program may write: its
// settings and the statements and exports the operator asks for.
#include <expected>
#include <filesystem>
#include <system_error>

#include "config/viewer_config.hpp"

namespace veltora {

// The legacy program's own files: .WOK and .WDX records and the receipt template (any case).
bool legacy_file_name(const std::filesystem::path& path);

// The path a chain of symbolic links ends at, whether or not that exists (ELOOP past 40 links).
std::expected<std::filesystem::path, std::error_code> follow_links(std::filesystem::path path);

// `folder` is `ancestor` or lies below it (both canonical).
bool same_or_below(const std::filesystem::path& folder, const std::filesystem::path& ancestor);

// The folder directly holds a file with a legacy name.
bool folder_holds_legacy_files(const std::filesystem::path& folder);

// The folder `target` would be written into is the WOC or FIR directory, lies below one of them,
// or holds legacy files itself (an archive folder). A missing folder is not: the write itself
// fails there with the system's error.
bool inside_legacy_folders(const std::filesystem::path& target, const ViewerConfig& config);

}  // namespace veltora
