// config.ini: read leniently (any section, comments, quotes, unknown keys), written in one
// fixed form. Loading never fails; a file that is missing or unusable is replaced.
#include <optional>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "config/viewer_config.hpp"
#include "config/whole_file.hpp"
#include "encoding/unicode.hpp"

namespace veltora {
namespace {

namespace fs = std::filesystem;

struct ConfiguredPaths {
    std::optional<fs::path> woc_dir;
    std::optional<fs::path> fir_dir;
};

std::string_view strip_char(std::string_view text, char c) {
    while (!text.empty() && text.front() == c) text.remove_prefix(1);
    while (!text.empty() && text.back() == c) text.remove_suffix(1);
    return text;
}

// White space, then every surrounding double quote, then every single quote, then white space.
std::string clean_value(std::string_view raw) {
    std::string trimmed = unicode::trim(raw);
    std::string_view unquoted = strip_char(strip_char(trimmed, '"'), '\'');
    return unicode::trim(unquoted);
}

void apply_line(std::string_view raw_line, ConfiguredPaths& paths) {
    std::string line = unicode::trim(raw_line);
    if (line.empty() || line.front() == ';' || line.front() == '#' || line.front() == '[') return;
    std::size_t equals = line.find('=');
    if (equals == std::string::npos) return;
    // Everything after the first "=" is the value: there is no inline comment syntax.
    std::string key = unicode::to_lower(unicode::trim(std::string_view(line).substr(0, equals)));
    std::string value = clean_value(std::string_view(line).substr(equals + 1));
    if (value.empty()) return;
    if (key == "woc_dir" || key == "woc_path" || key == "woc") paths.woc_dir = fs::path(value);
    else if (key == "fir_dir" || key == "fir_path" || key == "fir") paths.fir_dir = fs::path(value);
}

ConfiguredPaths parse_config_text(std::string_view text) {
    ConfiguredPaths paths;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (line.ends_with('\r')) line.remove_suffix(1);
        apply_line(line, paths);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return paths;
}

// Paths that are not valid UTF-8 are written with U+FFFD in place of the bad bytes.
std::string path_text(const fs::path& path) { return unicode::sanitize_utf8(path.string()); }

std::string config_text(const ViewerConfig& config) {
    const std::string rule = "; " + std::string(78, '=');
    return fmt::format(
        "{0}\n"
        "; Veltora - Veltora Legacy Viewer Configuration\n"
        "; Utilitar independent de inspecție read-only pentru arhivele RazaDezi C.A.R.\n"
        "{0}\n"
        "\n"
        "[Paths]\n"
        "; Directorul către baza de date curentă sau arhiva lunară WOC (.WOK, .WDX)\n"
        "woc_dir = {1}\n"
        "\n"
        "; Directorul de sistem FIR conținând șabloane de chitanțe și tabele de configurare\n"
        "fir_dir = {2}\n"
        "\n"
        "[Settings]\n"
        "; Regim de funcționare strict read-only (protecție împotriva modificărilor)\n"
        "read_only = true\n",
        rule, path_text(config.woc_dir), path_text(config.fir_dir));
}

// The legacy program's own files (.WOK and .WDX records, the receipt template), by the name
// given or, through a symbolic link, the name it leads to. A settings path that names one
// (--config mistyped, a link) must never be overwritten: the settings are not worth the only
// copy of a member registry, and loading replaces an unreadable settings file.
bool names_legacy_file(const fs::path& path) {
    auto legacy_name = [](const fs::path& p) {
        const std::string name = unicode::to_upper(p.filename().string());
        return name.ends_with(".WOK") || name.ends_with(".WDX") || name == "CHITANTA.XML";
    };
    std::error_code ec;
    const fs::path target = fs::weakly_canonical(path, ec);
    return legacy_name(path) || (!ec && legacy_name(target));
}

LoadedConfig with_setup_flag(ViewerConfig config) {
    bool valid = paths_valid(config);
    return LoadedConfig{std::move(config), !valid};
}

// A missing or unusable file is replaced by the detected defaults; if that write fails the
// defaults are still used for this run.
LoadedConfig replace_with_defaults(const fs::path& path) {
    ViewerConfig defaults = detect_default_paths();
    (void)save_config(defaults, path);
    return with_setup_flag(std::move(defaults));
}

}  // namespace

fs::path default_config_path() { return "config.ini"; }

LoadedConfig load_config(const fs::path& path) {
    if (!path_exists(path)) return replace_with_defaults(path);
    auto text = read_whole_file(path);
    if (!text || !unicode::is_valid_utf8(*text)) return replace_with_defaults(path);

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
    if (names_legacy_file(path)) {
        const auto refused = std::make_error_code(std::errc::operation_not_permitted);
        return std::unexpected(SaveError{refused, fmt::format("fișier moștenit, nu se suprascrie: {}", path.string())});
    }
    auto written = write_whole_file(path, config_text(config));
    if (!written) return std::unexpected(SaveError{written.error(), written.error().message()});
    return {};
}

}  // namespace veltora
