#pragma once
// The archive tree: folders holding ARHCONT.WOK / ACTE.WOK / BAZA.WOK, labelled by year and month.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace veltora {

struct ArchiveFolder {
    std::filesystem::path path;
    std::string year_label;                 // four ASCII digits, or "Curent"
    std::optional<std::string> month_label; // two digits
    bool has_journal = false;   // ARHCONT.WOK or arhcont.wok
    bool has_vouchers = false;  // ACTE.WOK or acte.wok
    bool has_members = false;   // BAZA.WOK or baza.wok
};

// Depth-first walk, each real folder once; sorted by year then month, newest first,
// "Curent" before every year. Never fails.
std::vector<ArchiveFolder> discover_archives(const std::filesystem::path& root);

// Grandparent of the WOC directory, or the WOC directory itself when it has no such ancestor.
std::filesystem::path archive_root_for(const std::filesystem::path& woc_dir);

// Path of a folder's file: upper-case name when it exists, else the lower-case one.
std::filesystem::path archive_file_path(const std::filesystem::path& folder, const std::string& upper_name);

}  // namespace veltora
