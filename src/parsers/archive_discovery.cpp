// The legacy program starts a new WOC folder per period, so the journal and documents of a
// member are spread over a tree of year/month folders. This walk finds them and labels them.
#include "parsers/archive_discovery.hpp"

#include <algorithm>
#include <initializer_list>
#include <set>
#include <utility>

#include "encoding/unicode.hpp"
#include "parsers/pseudo_file_system.hpp"
#include "platform/file_status.hpp"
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

bool has_file(const fs::path& folder, const LegacyFileKind& kind) {
    return present(archive_file_path(folder, kind));
}

// A folder's identity on disk, so a folder reached again through a symbolic link is seen once.
using FolderId = platform::FileIdentity;
std::optional<FolderId> directory_id(const fs::path& path) {
    auto info = platform::file_status(path);
    if (!info || info->kind != platform::FileKind::directory) return std::nullopt;
    return info->identity;
}

// Subfolders in the order the file system lists them; a listing error ends the listing.
std::vector<fs::path> subfolders(const fs::path& folder) {
    std::vector<fs::path> result;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::error_code type_ec;
        if (it->is_directory(type_ec)) result.push_back(it->path());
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
// kernel pseudo file systems.
std::set<std::uint64_t> home_file_systems(std::initializer_list<fs::path> folders) {
    std::set<std::uint64_t> devices;
    for (const fs::path& folder : folders) {
        const auto id = directory_id(folder);
        if (id && !on_pseudo_file_system(folder)) devices.insert(id->volume);
    }
    return devices;
}

std::vector<ArchiveFolder> walk_archives(const fs::path& root, const std::set<std::uint64_t>& file_systems) {
    struct Pending {
        fs::path folder;
        int depth;  // levels below the root
    };
    std::vector<ArchiveFolder> found;
    std::set<FolderId> visited;
    // Depth-first, pre-order: a folder comes before its subfolders, siblings in listing order.
    std::vector<Pending> pending{{root, 0}};
    while (!pending.empty()) {
        auto [folder, depth] = std::move(pending.back());
        pending.pop_back();
        const auto id = directory_id(folder);
        if (!id || !file_systems.contains(id->volume) || !visited.insert(*id).second) continue;

        ArchiveFolder entry;
        entry.path = folder;
        entry.has_journal = has_file(folder, kJournalFile);
        entry.has_vouchers = has_file(folder, kVouchersFile);
        entry.has_members = has_file(folder, kMembersFile);
        if (entry.has_journal || entry.has_vouchers || entry.has_members) {
            label(entry);
            found.push_back(std::move(entry));
        }
        if (depth >= kMaxDiscoveryDepth) continue;
        auto children = subfolders(folder);
        for (auto child = children.rbegin(); child != children.rend(); ++child) {
            pending.push_back({std::move(*child), depth + 1});
        }
    }
    std::stable_sort(found.begin(), found.end(), newer_first);
    return found;
}

}  // namespace

std::filesystem::path archive_file_path(const std::filesystem::path& folder, const LegacyFileKind& kind) {
    fs::path upper = folder / kind.name;
    if (present(upper) || kind.lower_case_name.empty()) return upper;
    return folder / kind.lower_case_name;
}

std::vector<ArchiveFolder> discover_archives(const std::filesystem::path& root) {
    return walk_archives(root, home_file_systems({root}));
}

std::vector<ArchiveFolder> discover_woc_archives(const std::filesystem::path& woc_dir) {
    const fs::path root = archive_root_for(woc_dir);
    if (root == woc_dir) return discover_archives(root);
    // archive_root_for is the grandparent: between it and woc_dir lies only woc_dir's parent.
    return walk_archives(root, home_file_systems({root, parent_of(woc_dir).value_or(root), woc_dir}));
}

std::filesystem::path archive_root_for(const std::filesystem::path& woc_dir) {
    if (auto parent = parent_of(woc_dir)) {
        if (auto grandparent = parent_of(*parent)) return *grandparent;
    }
    return woc_dir;
}

}  // namespace veltora
