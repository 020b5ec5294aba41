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

// `folder` (canonical) is an archive folder or lies below one.
bool below_archive_folder(const fs::path& folder, const std::vector<ArchiveFolder>& archives) {
    std::error_code ec;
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
bool inside_archive_tree(const fs::path& folder, const LegacyPlaces& places) {
    std::error_code ec;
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

// The folder `target` would be written into, links resolved; empty when it cannot be resolved
// (a missing folder: the write itself then fails with the system's error).
fs::path canonical_folder_of(const fs::path& target) {
    std::error_code ec;
    fs::path folder = fs::canonical(target.has_parent_path() ? target.parent_path() : ".", ec);
    return ec ? fs::path() : folder;
}

// The folder checks: the legacy places' own folders, the archive folders and the archive tree. A
// folder that still resolves to the one already checked (a batch's output folder) is not checked again.
bool in_legacy_folder(const fs::path& target, const LegacyPlaces& places) {
    const fs::path folder = canonical_folder_of(target);
    if (!places.vetted_folder.empty() && !folder.empty() && folder == places.vetted_folder) return false;
    if (inside_legacy_folders(target, places.config)) return true;
    return !folder.empty() && (below_archive_folder(folder, places.archives) || inside_archive_tree(folder, places));
}

}  // namespace

ExportResult<fs::path> export_write_target(const fs::path& target, const LegacyPlaces& places, bool overwrite) {
    auto resolved = follow_links(target);
    if (!resolved) return std::unexpected(write_failure(target, resolved.error()));
    if (legacy_file_name(target) || legacy_file_name(*resolved)) {
        return std::unexpected(refusal("este un fișier al arhivei moștenite, nu se scrie peste el", target));
    }
    if (in_legacy_folder(*resolved, places)) {
        return std::unexpected(refusal("director al arhivei moștenite, nu se scrie acolo", target));
    }

    // The status, not an open: a device may act on being opened.
    auto info = platform::file_status(*resolved);
    if (info) {
        if (info->kind == platform::FileKind::directory) return std::unexpected(refusal("este un director", target));
        if (info->kind != platform::FileKind::regular)
            return std::unexpected(refusal("nu este un fișier obișnuit", target));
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
