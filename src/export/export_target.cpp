#include "export/export_target.hpp"

#include <cerrno>

#include <fmt/format.h>

#include "config/legacy_places.hpp"
#include "encoding/unicode.hpp"
#include "export/write_failure.hpp"
#include "platform/file_status.hpp"
#include "platform/utf8_path.hpp"

namespace veltora {
namespace {

namespace fs = std::filesystem;

ExportError refusal(std::string_view why, const fs::path& shown) {
    return ExportError{fmt::format("Refuzat: {}: {}", why, unicode::sanitize_utf8(platform::utf8_from_path(shown)))};
}

bool below_archive_folder(const fs::path& target, const std::vector<ArchiveFolder>& archives) {
    std::error_code ec;
    const fs::path folder = fs::canonical(target.has_parent_path() ? target.parent_path() : ".", ec);
    if (ec) return false;
    for (const ArchiveFolder& archive : archives) {
        const fs::path legacy = fs::canonical(archive.path, ec);
        if (!ec && same_or_below(folder, legacy)) return true;
    }
    return false;
}

}  // namespace

ExportResult<fs::path> export_write_target(const fs::path& target, const LegacyPlaces& places, bool overwrite) {
    auto resolved = follow_links(target);
    if (!resolved) return std::unexpected(write_failure(target, resolved.error()));
    if (legacy_file_name(target) || legacy_file_name(*resolved)) {
        return std::unexpected(refusal("este un fișier al arhivei moștenite, nu se scrie peste el", target));
    }
    if (inside_legacy_folders(*resolved, places.config) || below_archive_folder(*resolved, places.archives)) {
        return std::unexpected(refusal("director al arhivei moștenite, nu se scrie acolo", target));
    }

    // The status, not an open: a device may act on being opened.
    auto info = platform::file_status(*resolved);
    if (info) {
        if (info->kind == platform::FileKind::directory) return std::unexpected(refusal("este un director", target));
        if (info->kind != platform::FileKind::regular) return std::unexpected(refusal("nu este un fișier obișnuit", target));
        // Another name of the same file may be a legacy file's: never replace a file with more names.
        if (info->links > 1) {
            return std::unexpected(refusal("fișierul are mai multe legături fizice, nu se suprascrie", target));
        }
        if (!overwrite) {
            return std::unexpected(refusal("fișierul există deja (folosiți --force pentru a-l înlocui)", target));
        }
    } else if (info.error().value() != ENOENT) {
        return std::unexpected(write_failure(target, info.error()));
    } else {
        const fs::path folder = resolved->has_parent_path() ? resolved->parent_path() : fs::path(".");
        std::error_code ec;
        if (!fs::is_directory(folder, ec)) {
            return std::unexpected(write_failure(target, std::make_error_code(std::errc::no_such_file_or_directory)));
        }
    }
    return *resolved;
}

}  // namespace veltora
