// Which language file is used: the first valid external copy near the working directory,
// else the copy built into the program. Broken external copies are skipped silently.
#include <array>
#include <optional>
#include <string_view>

#include "config/viewer_config.hpp"
#include "config/whole_file.hpp"
#include "encoding/unicode.hpp"
#include "localization/language.hpp"
#include "platform/utf8_path.hpp"

namespace veltora {

// Generated at build time from ro.toml and en.toml (cmake/Embed.cmake).
std::string_view embedded_ro();
std::string_view embedded_en();

namespace {

constexpr std::array<std::string_view, 3> kExternalFolders = {"languages", "../languages", "../../languages"};

std::optional<LanguageResources> load_external(const std::filesystem::path& file) {
    if (!path_exists(file)) return std::nullopt;
    auto text = read_whole_file(file);  // a directory in the file's place fails here
    if (!text || !unicode::is_valid_utf8(*text)) return std::nullopt;
    auto parsed = parse_language_file(*text);
    if (!parsed) return std::nullopt;
    return std::move(*parsed);
}

}  // namespace

std::string_view language_name(Language language) { return language == Language::English ? "English" : "Romanian"; }

std::string_view language_file_name(Language language) { return language == Language::English ? "en.toml" : "ro.toml"; }

std::string_view builtin_language_file(Language language) {
    return language == Language::English ? embedded_en() : embedded_ro();
}

LegacyResult<LanguageResources> load_language_resources(Language language) {
    const std::string_view file_name = language_file_name(language);
    for (std::string_view folder : kExternalFolders) {
        if (auto external = load_external(platform::path_from_utf8(folder) / file_name)) return std::move(*external);
    }
    auto builtin = parse_language_file(builtin_language_file(language));
    if (!builtin) {
        return std::unexpected(
            LegacyError(LocalizationError{"Eroare la parsarea resurselor încorporate: " + builtin.error()}));
    }
    return std::move(*builtin);
}

}  // namespace veltora
