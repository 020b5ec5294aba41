// config.ini: read leniently (any section, comments, quotes, unknown keys), written in one
// fixed form, atomically, and only where settings_write_target allows. Loading never fails: a
// missing file is created and an unusable one replaced, but only when it is ours; whatever
// cannot be written is said in the notice and the run goes on with the settings in memory.
#include <string>

#include <fmt/format.h>

#include "config/settings_target.hpp"
#include "config/settings_text.hpp"
#include "config/viewer_config.hpp"
#include "config/whole_file.hpp"
#include "encoding/unicode.hpp"
#include "platform/utf8_path.hpp"

namespace veltora {
namespace {

namespace fs = std::filesystem;

std::string shown_path(const fs::path& path) { return unicode::sanitize_utf8(platform::utf8_from_path(path)); }

LoadedConfig with_setup_flag(ViewerConfig config, std::optional<std::string> notice = std::nullopt) {
    bool valid = paths_valid(config);
    return LoadedConfig{std::move(config), !valid, std::move(notice)};
}

// The detected defaults are used for this run whether or not the write succeeds.
LoadedConfig replace_with_defaults(const fs::path& path) {
    ViewerConfig defaults = detect_default_paths();
    std::optional<std::string> notice;
    if (auto saved = save_config(defaults, path); !saved) {
        notice = fmt::format("Atenție: fișierul de setări {} nu a fost scris ({}). Se continuă cu căile detectate.",
                             shown_path(path), saved.error().description);
    }
    return with_setup_flag(std::move(defaults), std::move(notice));
}

LoadedConfig leave_alone(const fs::path& path, std::string_view reason) {
    return with_setup_flag(
        detect_default_paths(),
        fmt::format("Atenție: fișierul de setări {} nu poate fi folosit ({}) și a fost lăsat neatins. "
                    "Se continuă cu căile detectate.",
                    shown_path(path), reason));
}

}  // namespace

fs::path default_config_path() { return "config.ini"; }

LoadedConfig load_config(const fs::path& path) {
    if (!path_exists(path)) return replace_with_defaults(path);
    auto text = read_whole_file(path);
    if (!text) {
        // read_whole_file says EINVAL for a FIFO, device or socket, which it does not open.
        const bool special = text.error() == std::errc::invalid_argument;
        return leave_alone(path, special ? "nu este un fișier obișnuit" : text.error().message());
    }
    if (!unicode::is_valid_utf8(*text)) {
        // Only a file that is recognisably ours is replaced; anything else may be someone's data.
        if (!looks_like_settings_text(*text)) return leave_alone(path, "nu este un fișier de setări");
        return replace_with_defaults(path);
    }

    // A readable file is never rewritten here, even when it lacks a key.
    ConfiguredPaths configured = parse_config_text(*text);
    ViewerConfig config;
    if (!configured.woc_dir || !configured.fir_dir) {
        ViewerConfig detected = detect_default_paths();
        config.woc_dir = configured.woc_dir.value_or(detected.woc_dir);
        config.fir_dir = configured.fir_dir.value_or(detected.fir_dir);
    } else {
        config.woc_dir = *configured.woc_dir;
        config.fir_dir = *configured.fir_dir;
    }
    return with_setup_flag(std::move(config));
}

std::expected<void, SaveError> save_config(const ViewerConfig& config, const fs::path& path) {
    auto target = settings_write_target(path, config);
    if (!target) return std::unexpected(target.error());
    auto written = replace_file_atomically(*target, config_text(config));
    if (!written) return std::unexpected(SaveError{written.error(), written.error().message()});
    return {};
}

}  // namespace veltora
