// The legacy program starts a new WOC folder per period, so the journal and documents of a
// member are spread over a tree of year/month folders. This walk finds them and labels them.
#include "parsers/archive_discovery.hpp"

#include <algorithm>
#include <utility>

#include "parsers/archive_labels.hpp"
#include "parsers/archive_walk.hpp"
#include "platform/utf8_path.hpp"

namespace veltora {
namespace {

namespace fs = std::filesystem;

bool present(const fs::path& path) {
    std::error_code ec;
    return fs::exists(path, ec);  // follows links: a dangling link counts as nothing
}

// Rust-like parent: nothing for an empty path or a bare root; "" for a single relative name.
std::optional<fs::path> parent_of(const fs::path& path) {
    const auto parts = path_components(path.relative_path());
    if (parts.empty()) return std::nullopt;
    fs::path parent = path.root_path();
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) parent /= parts[i];
    return parent;
}

std::vector<ArchiveFolder> walk_whole(ArchiveWalk walk) {
    std::vector<ArchiveFolder> found;
    while (!walk.finished()) {
        if (auto folder = walk.visit_next()) found.push_back(std::move(*folder));
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const ArchiveFolder& a, const ArchiveFolder& b) { return newer_first(a, b); });
    return found;
}

}  // namespace

std::filesystem::path archive_file_path(const std::filesystem::path& folder, const LegacyFileKind& kind) {
    fs::path upper = folder / platform::path_from_utf8(kind.name);
    if (present(upper) || kind.lower_case_name.empty()) return upper;
    return folder / platform::path_from_utf8(kind.lower_case_name);
}

bool archive_file_present(const std::filesystem::path& folder, const LegacyFileKind& kind) {
    return present(archive_file_path(folder, kind));
}

ArchiveWalk archive_walk_of(const std::filesystem::path& root) { return ArchiveWalk(root, home_file_systems({root})); }

ArchiveWalk woc_archive_walk_of(const std::filesystem::path& woc_dir) {
    const fs::path root = archive_root_for(woc_dir);
    if (root == woc_dir) return archive_walk_of(root);
    // archive_root_for is the grandparent: between it and woc_dir lies only woc_dir's parent.
    return ArchiveWalk(root, home_file_systems({root, parent_of(woc_dir).value_or(root), woc_dir}));
}

std::vector<ArchiveFolder> discover_archives(const std::filesystem::path& root) {
    return walk_whole(archive_walk_of(root));
}

std::vector<ArchiveFolder> discover_woc_archives(const std::filesystem::path& woc_dir) {
    std::vector<ArchiveFolder> found = walk_whole(woc_archive_walk_of(woc_dir));
    count_current_folders_in_woc_year(found, woc_dir);
    return found;
}

std::optional<std::string> year_label_of(const std::filesystem::path& folder) {
    ArchiveFolder labelled{.path = folder};
    label_archive_folder(labelled);
    if (labelled.year_label == kCurrentYearLabel) return std::nullopt;
    return labelled.year_label;
}

void count_current_folders_in_woc_year(std::vector<ArchiveFolder>& folders, const std::filesystem::path& woc_dir) {
    const std::optional<std::string> year = year_label_of(woc_dir);
    if (!year) return;
    for (ArchiveFolder& folder : folders) count_in_woc_year(folder, year);
}

void count_in_woc_year(ArchiveFolder& folder, const std::optional<std::string>& woc_year) {
    if (woc_year && folder.year_label == kCurrentYearLabel) folder.current_year_label = woc_year;
}

std::filesystem::path archive_root_for(const std::filesystem::path& woc_dir) {
    if (auto parent = parent_of(woc_dir)) {
        if (auto grandparent = parent_of(*parent)) return *grandparent;
    }
    return woc_dir;
}

}  // namespace veltora
