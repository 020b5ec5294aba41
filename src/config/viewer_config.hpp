#pragma once
// config.ini: the only file the program writes. It remembers the WOC and FIR directories.
#include <expected>
#include <filesystem>
#include <string>
#include <system_error>

namespace veltora {

struct ViewerConfig {
    std::filesystem::path woc_dir;
    std::filesystem::path fir_dir;
};

struct LoadedConfig {
    ViewerConfig config;
    bool needs_setup = false;  // !paths_valid(config)
};

struct SaveError {
    std::error_code code;
    std::string description;  // the system's text, shown to the operator
};

std::filesystem::path default_config_path();
// Never fails: a missing, unreadable or non-UTF-8 file is replaced by detected defaults.
LoadedConfig load_config(const std::filesystem::path& path);
// Writes the whole file in its fixed form.
std::expected<void, SaveError> save_config(const ViewerConfig& config, const std::filesystem::path& path);
ViewerConfig detect_default_paths();
std::filesystem::path resolve_woc_dir(const ViewerConfig& config);
std::filesystem::path resolve_fir_dir(const ViewerConfig& config);
bool paths_valid(const ViewerConfig& config);
// Any file system entry (a plain file counts; a dangling link does not).
bool path_exists(const std::filesystem::path& path);

}  // namespace veltora
