// The legacy program starts a new WOC folder per period, so the journal and documents of a
// member are spread over a tree of year/month folders. This walk finds them and labels them.
#include "parsers/archive_discovery.hpp"

#include <algorithm>
#include <initializer_list>
#include <map>
#include <set>
#include <utility>

#include "encoding/unicode.hpp"
#include "parsers/folder_files.hpp"
#include "parsers/pseudo_file_system.hpp"
#include "platform/file_status.hpp"
#include "platform/folder_listing.hpp"
#include "platform/utf8_path.hpp"

namespace veltora {
namespace {

namespace fs = std::filesystem;

constexpr const char* kCurrentLabel = "Curent";

bool is_ascii_digits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Path components as texts, without the empty and "." elements a trailing or doubled
// separator leaves behind.
std::vector<std::string> components_of(const fs::path& path) {
    std::vector<std::string> parts;
    for (const auto& element : path) {
        std::string text = unicode::sanitize_utf8(platform::utf8_from_path(element));
        if (text.empty() || text == ".") continue;
        parts.push_back(std::move(text));
    }
    return parts;
}

// Year: the first component of exactly four ASCII digits. Month: the component right after
// it when it is one or two ASCII digits, padded to two.
void label(ArchiveFolder& folder) {
    const auto parts = components_of(folder.path);
    const auto year = std::find_if(parts.begin(), parts.end(),
                                   [](const std::string& p) { return p.size() == 4 && is_ascii_digits(p); });
    if (year == parts.end()) {
        folder.year_label = kCurrentLabel;
        return;
    }
    folder.year_label = *year;
    const auto month = std::next(year);
    if (month != parts.end() && month->size() <= 2 && is_ascii_digits(*month)) {
        folder.month_label = month->size() == 2 ? *month : "0" + *month;
    }
}

bool present(const fs::path& path) {
    std::error_code ec;
    return fs::exists(path, ec);  // follows links: a dangling link counts as nothing
}

// One folder as the walk sees it: its status, and its entries when it could be listed.
struct ListedFolder {
    platform::FileStatus status;
    std::optional<std::vector<platform::FolderEntry>> entries;
};

// From the folder's one listing where it settles the answer, else by asking for each name.
bool has_file(const fs::path& folder, const ListedFolder& listed, const LegacyFileKind& kind) {
    if (listed.entries && platform::entries_reachable(listed.status)) {
        if (auto listed_file = listed_legacy_file(*listed.entries, kind)) return *listed_file;
    }
    return present(archive_file_path(folder, kind));
}

// A folder's status, asked before anything of it is opened: the walk does not open a folder on
// another file system (an automount point would be mounted by the open) nor one seen already.
std::optional<platform::FileStatus> directory_status(const fs::path& path) {
    auto info = platform::file_status(path);
    if (!info || info->kind != platform::FileKind::directory) return std::nullopt;
    return *info;
}

// Subfolders in the order the file system lists them, links to folders included; an entry the
// listing gives no kind for is asked about alone.
std::vector<fs::path> subfolders(const fs::path& folder, const std::vector<platform::FolderEntry>& entries) {
    std::vector<fs::path> result;
    for (const platform::FolderEntry& entry : entries) {
        fs::path child = folder / entry.name;
        bool is_folder = entry.kind == platform::EntryKind::directory;
        if (entry.kind == platform::EntryKind::symbolic_link || entry.kind == platform::EntryKind::unknown) {
            const auto info = platform::file_status(child);
            is_folder = info && info->kind == platform::FileKind::directory;
        }
        if (is_folder) result.push_back(std::move(child));
    }
    return result;
}

// Newest first: year descending (byte-wise), then month descending, no month last.
bool newer_first(const ArchiveFolder& a, const ArchiveFolder& b) {
    if (a.year_label != b.year_label) return a.year_label > b.year_label;
    if (a.month_label.has_value() != b.month_label.has_value()) return a.month_label.has_value();
    return a.month_label.has_value() && *a.month_label > *b.month_label;
}

// Rust-like parent: nothing for an empty path or a bare root; "" for a single relative name.
std::optional<fs::path> parent_of(const fs::path& path) {
    const auto parts = components_of(path.relative_path());
    if (parts.empty()) return std::nullopt;
    fs::path parent = path.root_path();
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) parent /= parts[i];
    return parent;
}

// The file systems (st_dev) the walk may enter: those of `folders` that are folders and not
// kernel pseudo file systems, each with how its listings end.
using HomeFileSystems = std::map<std::uint64_t, platform::ListingEnd>;
HomeFileSystems home_file_systems(std::initializer_list<fs::path> folders) {
    HomeFileSystems devices;
    for (const fs::path& folder : folders) {
        const auto status = directory_status(folder);
        if (status && !devices.contains(status->identity.volume) && !on_pseudo_file_system(folder))
            devices.emplace(status->identity.volume, platform::listing_end_of(folder));
    }
    return devices;
}

std::vector<ArchiveFolder> walk_archives(const fs::path& root, const HomeFileSystems& file_systems) {
    struct Pending {
        fs::path folder;
        int depth;  // levels below the root
    };
    std::vector<ArchiveFolder> found;
    std::set<platform::FileIdentity> visited;  // so a folder reached again through a link is seen once
    // Depth-first, pre-order: a folder comes before its subfolders, siblings in listing order.
    std::vector<Pending> pending{{root, 0}};
    while (!pending.empty()) {
        auto [folder, depth] = std::move(pending.back());
        pending.pop_back();
        auto status = directory_status(folder);
        if (!status) continue;
        const auto file_system = file_systems.find(status->identity.volume);
        if (file_system == file_systems.end() || !visited.insert(status->identity).second) continue;

        // Listed once: the legacy names are looked for in the listing and the subfolders come from
        // it. A folder that cannot be listed is still asked for its files by name, as search
        // permission alone allows.
        ListedFolder listed{.status = *status, .entries = std::nullopt};
        if (auto entries = platform::list_folder(folder, file_system->second)) listed.entries = std::move(*entries);
        ArchiveFolder entry;
        entry.path = folder;
        entry.has_journal = has_file(folder, listed, kJournalFile);
        entry.has_vouchers = has_file(folder, listed, kVouchersFile);
        entry.has_members = has_file(folder, listed, kMembersFile);
        if (entry.has_journal || entry.has_vouchers || entry.has_members) {
            label(entry);
            found.push_back(std::move(entry));
        }
        if (depth >= kMaxDiscoveryDepth || !listed.entries) continue;
        auto children = subfolders(folder, *listed.entries);
        for (auto child = children.rbegin(); child != children.rend(); ++child) {
            pending.push_back({std::move(*child), depth + 1});
        }
    }
    std::stable_sort(found.begin(), found.end(), newer_first);
    return found;
}

}  // namespace

std::filesystem::path archive_file_path(const std::filesystem::path& folder, const LegacyFileKind& kind) {
    fs::path upper = folder / platform::path_from_utf8(kind.name);
    if (present(upper) || kind.lower_case_name.empty()) return upper;
    return folder / platform::path_from_utf8(kind.lower_case_name);
}

std::vector<ArchiveFolder> discover_archives(const std::filesystem::path& root) {
    return walk_archives(root, home_file_systems({root}));
}

std::vector<ArchiveFolder> discover_woc_archives(const std::filesystem::path& woc_dir) {
    const fs::path root = archive_root_for(woc_dir);
    std::vector<ArchiveFolder> found;
    if (root == woc_dir) {
        found = discover_archives(root);
    } else {
        // archive_root_for is the grandparent: between it and woc_dir lies only woc_dir's parent.
        found = walk_archives(root, home_file_systems({root, parent_of(woc_dir).value_or(root), woc_dir}));
    }
    count_current_folders_in_woc_year(found, woc_dir);
    return found;
}

std::optional<std::string> year_label_of(const std::filesystem::path& folder) {
    ArchiveFolder labelled{.path = folder};
    label(labelled);
    if (labelled.year_label == kCurrentLabel) return std::nullopt;
    return labelled.year_label;
}

void count_current_folders_in_woc_year(std::vector<ArchiveFolder>& folders, const std::filesystem::path& woc_dir) {
    const std::optional<std::string> year = year_label_of(woc_dir);
    if (!year) return;
    for (ArchiveFolder& folder : folders) {
        if (folder.year_label == kCurrentLabel) folder.current_year_label = year;
    }
}

std::filesystem::path archive_root_for(const std::filesystem::path& woc_dir) {
    if (auto parent = parent_of(woc_dir)) {
        if (auto grandparent = parent_of(*parent)) return *grandparent;
    }
    return woc_dir;
}

}  // namespace veltora
