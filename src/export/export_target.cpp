#include "export/export_target.hpp"

#include <algorithm>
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

bool year_name(const fs::path& name) {
    const std::string text = platform::utf8_from_path(name);
    return text.size() == 4 && std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
}

// The archive tree of a year/month layout: its root (the WOC directory's grandparent, as discovery
// walks it) when a year folder lies between it and the WOC directory, and below it; and every year
// folder on the way from the root to an archive folder. A root that is just the grandparent of a
// WOC directory outside such a layout (/home for /home/ana/WOC) is an ordinary folder.
bool inside_archive_tree(const fs::path& target, const LegacyPlaces& places) {
    std::error_code ec;
    const fs::path folder = fs::canonical(target.has_parent_path() ? target.parent_path() : ".", ec);
    if (ec) return false;
    const fs::path woc = resolve_woc_dir(places.config);
    const fs::path root = fs::canonical(archive_root_for(woc), ec);
    if (ec) return false;
    const fs::path woc_canonical = fs::canonical(woc, ec);
    if (!ec && woc_canonical != root) {
        const fs::path below_root = woc_canonical.lexically_relative(root);
        if (std::ranges::any_of(below_root, year_name) && same_or_below(folder, root)) return true;
    }
    if (!year_name(folder.filename()) || !same_or_below(folder, root)) return false;
    return std::ranges::any_of(places.archives, [&](const ArchiveFolder& archive) {
        std::error_code archive_ec;
        const fs::path legacy = fs::canonical(archive.path, archive_ec);
        return !archive_ec && same_or_below(legacy, folder);
    });
}

// The target's folder is, as it stands now (links resolved again), the folder already checked.
bool in_vetted_folder(const fs::path& target, const LegacyPlaces& places) {
    if (places.vetted_folder.empty()) return false;
    std::error_code ec;
    const fs::path folder = fs::canonical(target.has_parent_path() ? target.parent_path() : ".", ec);
    return !ec && folder == places.vetted_folder;
}

}  // namespace

ExportResult<fs::path> export_write_target(const fs::path& target, const LegacyPlaces& places, bool overwrite) {
    auto resolved = follow_links(target);
    if (!resolved) return std::unexpected(write_failure(target, resolved.error()));
    if (legacy_file_name(target) || legacy_file_name(*resolved)) {
        return std::unexpected(refusal("este un fișier al arhivei moștenite, nu se scrie peste el", target));
    }
    if (!in_vetted_folder(*resolved, places) &&
        (inside_legacy_folders(*resolved, places.config) || below_archive_folder(*resolved, places.archives) ||
         inside_archive_tree(*resolved, places))) {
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
