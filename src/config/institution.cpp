/*
 * Loads, cleans and saves the small settings file whose name, address and fiscal code identify the
 * institution on statements. Loading and saving both pass each field through the same cleaning, so
 * text edited by hand and text from the viewer end up in one form. Saving first settles where the
 * write may land, following links and refusing targets that belong to someone else, and only then
 * replaces the file whole. A load that fails yields nothing, and the caller fills the gap with a
 * default name.
 */
#include "config/institution.hpp"

#include <cerrno>

#include <fmt/format.h>

#include "config/legacy_places.hpp"
#include "config/settings_text.hpp"
#include "config/whole_file.hpp"
#include "encoding/unicode.hpp"
#include "platform/error_codes.hpp"
#include "platform/file_status.hpp"
#include "platform/utf8_path.hpp"

namespace veltora {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kHeader = "; Date instituție pentru extrasele Veltora Legacy Viewer";

std::string clean_field(std::string_view text) {
    const std::string one_line = unicode::single_line_text(unicode::without_bidi_controls(text));
    // Trimmed before the cut so that leading blanks don't use up the limit, and again after it
    // because the cut may fall just behind a space.
    return unicode::trim(unicode::first_chars(unicode::trim(one_line), kInstitutionFieldLimit));
}

// Decides whether an existing file may be overwritten: an empty one, one starting with our header,
// or one with at least one of our keys, so a hand-written file without the header still qualifies.
bool ours(std::string_view text) {
    if (text.empty() || text.starts_with(kHeader)) return true;
    for (const auto& [key, value] : settings_entries(unicode::sanitize_utf8(text))) {
        if (key == "denumire" || key == "adresa" || key == "cod_fiscal") return true;
    }
    return false;
}

SaveError refusal(std::string_view why, const fs::path& shown) {
    return SaveError{std::make_error_code(std::errc::operation_not_permitted),
                     fmt::format("{}: {}", why, unicode::sanitize_utf8(platform::utf8_from_path(shown)))};
}

std::expected<fs::path, SaveError> write_target(const fs::path& path, const ViewerConfig& config) {
    auto target = follow_links(path);
    if (!target) return std::unexpected(SaveError{target.error(), target.error().message()});
    // Both names are checked: a harmless name may link to a legacy file, and a legacy name may
    // link elsewhere.
    if (legacy_file_name(path) || legacy_file_name(*target)) {
        return std::unexpected(refusal("fișier moștenit, nu se suprascrie", path));
    }
    if (auto info = platform::file_status(*target)) {
        if (info->kind != platform::FileKind::regular) {
            return std::unexpected(refusal("nu este un fișier obișnuit, nu se suprascrie", path));
        }
        // The replacement renames a new file over this name, so other hard links would keep the
        // old content.
        if (info->links > 1)
            return std::unexpected(refusal("fișier cu mai multe legături fizice, nu se suprascrie", path));
        auto text = read_whole_file(*target, kMaxSettingsFileBytes);
        if (!text || !ours(*text))
            return std::unexpected(refusal("nu este fișierul datelor instituției, nu se suprascrie", path));
    } else if (info.error().value() != ENOENT) {
        // A missing target is fine, as the save creates it; other status errors stop the save.
        return std::unexpected(SaveError{info.error(), info.error().message()});
    }
    if (inside_legacy_folders(*target, config)) {
        return std::unexpected(refusal("director de arhivă moștenită, nu se scrie acolo", path));
    }
    // The resolved path, not the link: renaming onto the link would replace the link itself.
    return *target;
}

}  // namespace

fs::path institution_path(const fs::path& config_path) {
    return config_path.parent_path() / platform::path_from_utf8(kInstitutionFileName);
}

Institution clean_institution(const Institution& institution) {
    return Institution{.name = clean_field(institution.name),
                       .address = clean_field(institution.address),
                       .fiscal_code = clean_field(institution.fiscal_code)};
}

std::optional<Institution> load_institution(const fs::path& path) {
    if (!path_exists(path)) return std::nullopt;
    auto text = read_whole_file(path, kMaxSettingsFileBytes);
    if (!text) return std::nullopt;
    Institution found;
    // Malformed bytes become U+FFFD in clean_field; the reader only needs the line structure.
    for (auto& [key, value] : settings_entries(*text)) {
        // A repeated key overwrites the earlier value, so the last one counts.
        if (key == "denumire")
            found.name = std::move(value);
        else if (key == "adresa")
            found.address = std::move(value);
        else if (key == "cod_fiscal")
            found.fiscal_code = std::move(value);
    }
    return clean_institution(found);
}

std::string institution_text(const Institution& institution) {
    // Cleaned here as well, so a line break inside a value cannot start a new key line.
    const Institution clean = clean_institution(institution);
    return fmt::format("{}\n[Institutie]\ndenumire = {}\nadresa = {}\ncod_fiscal = {}\n", kHeader, clean.name,
                       clean.address, clean.fiscal_code);
}

std::expected<void, SaveError> save_institution(const Institution& institution, const fs::path& path,
                                                const ViewerConfig& config) {
    auto target = write_target(path, config);
    if (!target) return std::unexpected(target.error());
    auto written = replace_file_atomically(*target, institution_text(institution));
    if (!written) return std::unexpected(SaveError{written.error(), written.error().message()});
    return {};
}

Institution institution_or_default(const std::optional<Institution>& stored, std::string_view default_name) {
    if (stored && !stored->name.empty()) return *stored;
    // A stored identity without a name keeps its address and fiscal code; only the name is filled
    // in.
    Institution fallback = stored.value_or(Institution{});
    fallback.name = clean_field(default_name);
    return fallback;
}

}  // namespace veltora
