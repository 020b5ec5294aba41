#pragma once
// The archive tree: folders holding ARHCONT.WOK / ACTE.WOK / BAZA.WOK, labelled by year and month.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "parsers/legacy_files.hpp"

namespace veltora {

struct ArchiveFolder {
    std::filesystem::path path;
    std::string year_label;                  // four ASCII digits, or "Curent"
    std::optional<std::string> month_label;  // two digits
    bool has_journal = false;                // ARHCONT.WOK or arhcont.wok
    bool has_vouchers = false;               // ACTE.WOK or acte.wok
    bool has_members = false;                // BAZA.WOK or baza.wok
    // A "Curent" folder found for a WOC directory whose path names a year: that year's label, the
    // year its books count in (the WOC directory's own); none otherwise.
    std::optional<std::string> current_year_label;
};

// How many folder levels below its root the walk descends. An archive tree is <WOC>/<year>/<month>
// and the root is the WOC directory's grandparent, so the deepest usual archive folder lies 4
// levels below the root (root "/" for a WOC directory "/data/WOC"); 2 more leave room for a day
// or copy folder under a month. Deeper folders are not visited.
inline constexpr int kMaxDiscoveryDepth = 6;

// Depth-first walk, each real folder once; sorted by year then month, newest first,
// "Curent" before every year. Never fails. The walk stays on the root's own file system (a
// mount point below the root is not entered, whatever links lead there), never enters a kernel
// pseudo file system (proc, sysfs, cgroup, ...) and goes at most kMaxDiscoveryDepth levels down.
std::vector<ArchiveFolder> discover_archives(const std::filesystem::path& root);

// discover_archives(archive_root_for(woc_dir)), where the file systems of the folders from that
// root down to woc_dir count as the root's own too: a WOC directory on a mounted volume (a USB
// stick mounted below its grandparent) is walked, its sibling mounts are not. The "Curent" folders
// found take woc_dir's year label as current_year_label when woc_dir's path names a year.
std::vector<ArchiveFolder> discover_woc_archives(const std::filesystem::path& woc_dir);

// The year label the folder path would be given ("2023" for .../2023/07), none for "Curent".
std::optional<std::string> year_label_of(const std::filesystem::path& folder);

// Sets current_year_label on the "Curent" folders to woc_dir's year label, when it has one.
void count_current_folders_in_woc_year(std::vector<ArchiveFolder>& folders, const std::filesystem::path& woc_dir);
// The same for one folder, given woc_dir's year label (year_label_of).
void count_in_woc_year(ArchiveFolder& folder, const std::optional<std::string>& woc_year);
// Grandparent of the WOC directory, or the WOC directory itself when it has no such ancestor.
std::filesystem::path archive_root_for(const std::filesystem::path& woc_dir);

// Path of a folder's file: its upper-case name when that exists, else its lower-case one (the
// upper-case name again for a kind never spelled in lower case).
std::filesystem::path archive_file_path(const std::filesystem::path& folder, const LegacyFileKind& kind);
// Whether the file archive_file_path names is there (a link is followed: a dangling one is not).
bool archive_file_present(const std::filesystem::path& folder, const LegacyFileKind& kind);

}  // namespace veltora
