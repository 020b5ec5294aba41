#pragma once
// config.ini: the only file the program writes. It remembers the WOC and FIR directories.
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

namespace veltora {

struct ViewerConfig {
    std::filesystem::path woc_dir;
    std::filesystem::path fir_dir;
};

// What one run of the viewer starts from: the settings file and the command line's folders (--dir,
// --fir), which hold for that run only, as they do for the console.
struct ViewerSession {
    std::filesystem::path config_path;
    std::optional<std::filesystem::path> woc_dir;
    std::optional<std::filesystem::path> fir_dir;
};

struct LoadedConfig {
    ViewerConfig config;
    bool needs_setup = false;  // !paths_valid(config)
    // Set when the settings file could not be created, or was left alone because it is not
    // ours; the run goes on with `config` in memory. Each front end shows it its own way.
    std::optional<std::string> notice;
};

struct SaveError {
    std::error_code code;
    std::string description;  // the system's text, shown to the operator
};

std::filesystem::path default_config_path();
// Never fails. A missing file is created with the detected defaults, a non-UTF-8 settings file
// is replaced by them; a file that cannot be read or is not a settings file is left alone and the
// detected defaults are used (with a notice).
LoadedConfig load_config(const std::filesystem::path& path);
// Replaces the whole file, atomically, in its fixed form, where settings_write_target allows.
std::expected<void, SaveError> save_config(const ViewerConfig& config, const std::filesystem::path& path);
ViewerConfig detect_default_paths();
std::filesystem::path resolve_woc_dir(const ViewerConfig& config);
std::filesystem::path resolve_fir_dir(const ViewerConfig& config);
bool paths_valid(const ViewerConfig& config);
// Any file system entry (a plain file counts; a dangling link does not).
bool path_exists(const std::filesystem::path& path);

}  // namespace veltora
