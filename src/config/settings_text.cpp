#include "config/settings_text.hpp"

#include <fmt/format.h>

#include "encoding/unicode.hpp"
#include "platform/utf8_path.hpp"

namespace veltora {
namespace {

namespace fs = std::filesystem;

enum class SettingsKey { Woc, Fir, Other };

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

struct KeyValue {
    SettingsKey key = SettingsKey::Other;
    std::string name;  // trimmed, lower case
    std::string value;
};

// A line of the file as the reader sees it; comments, section headers and lines without "="
// give nothing.
std::optional<KeyValue> read_line(std::string_view raw_line) {
    std::string line = unicode::trim(raw_line);
    if (line.empty() || line.front() == ';' || line.front() == '#' || line.front() == '[') return std::nullopt;
    std::size_t equals = line.find('=');
    if (equals == std::string::npos) return std::nullopt;
    // Everything after the first "=" is the value: there is no inline comment syntax.
    std::string key = unicode::to_lower(unicode::trim(std::string_view(line).substr(0, equals)));
    KeyValue entry{.value = clean_value(std::string_view(line).substr(equals + 1))};
    if (key == "woc_dir" || key == "woc_path" || key == "woc")
        entry.key = SettingsKey::Woc;
    else if (key == "fir_dir" || key == "fir_path" || key == "fir")
        entry.key = SettingsKey::Fir;
    entry.name = std::move(key);
    return entry;
}

template <class Visit>
void for_each_line(std::string_view text, Visit visit) {
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (!visit(line)) return;
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
}

std::string header_rule() { return "; " + std::string(78, '='); }

// Paths that are not valid UTF-8 are written with U+FFFD in place of the bad bytes.
std::string path_text(const fs::path& path) { return unicode::sanitize_utf8(platform::utf8_from_path(path)); }

}  // namespace

ConfiguredPaths parse_config_text(std::string_view text) {
    ConfiguredPaths paths;
    for_each_line(text, [&](std::string_view line) {
        auto entry = read_line(line);
        // An empty value changes nothing.
        if (!entry || entry->value.empty()) return true;
        if (entry->key == SettingsKey::Woc) paths.woc_dir = platform::path_from_utf8(entry->value);
        if (entry->key == SettingsKey::Fir) paths.fir_dir = platform::path_from_utf8(entry->value);
        return true;
    });
    return paths;
}

std::vector<std::pair<std::string, std::string>> settings_entries(std::string_view text) {
    std::vector<std::pair<std::string, std::string>> entries;
    for_each_line(text, [&](std::string_view line) {
        if (auto entry = read_line(line)) entries.emplace_back(std::move(entry->name), std::move(entry->value));
        return true;
    });
    return entries;
}

std::string config_text(const ViewerConfig& config) {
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
        header_rule(), path_text(config.woc_dir), path_text(config.fir_dir));
}

bool looks_like_settings_text(std::string_view text) {
    if (text.empty()) return true;
    if (text.size() > kMaxSettingsFileBytes) return false;
    if (text.starts_with(header_rule())) return true;
    // Bytes that are not UTF-8 are read as U+FFFD, as everywhere else in the program.
    const std::string readable = unicode::sanitize_utf8(text);
    bool found = false;
    for_each_line(readable, [&](std::string_view line) {
        auto entry = read_line(line);
        found = entry && entry->key != SettingsKey::Other;
        return !found;
    });
    return found;
}

}  // namespace veltora
