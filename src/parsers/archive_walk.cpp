#include "parsers/archive_walk.hpp"

#include <utility>

#include "parsers/folder_files.hpp"
#include "parsers/pseudo_file_system.hpp"

namespace veltora {
namespace {

namespace fs = std::filesystem;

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
    return archive_file_present(folder, kind);
}

// A folder's status, asked before anything of it is opened: the walk does not open a folder on
// another file system (an automount point would be mounted by the open) nor one seen already.
std::optional<platform::FileStatus> directory_status(const fs::path& path) {
    auto info = platform::file_status(path);
    if (!info || info->kind != platform::FileKind::directory) return std::nullopt;
    return *info;
}

// Whether a listed entry may be a folder the walk goes into: a folder, or a link to one, or an
// entry the listing gives no kind for; the last two are asked about alone.
bool may_be_subfolder(platform::EntryKind kind) {
    return kind == platform::EntryKind::directory || kind == platform::EntryKind::symbolic_link ||
           kind == platform::EntryKind::unknown;
}

bool leads_to_folder(const fs::path& child) {
    const auto info = platform::file_status(child);
    return info && info->kind == platform::FileKind::directory;
}

}  // namespace

HomeFileSystems home_file_systems(std::initializer_list<std::filesystem::path> folders) {
    HomeFileSystems devices;
    for (const fs::path& folder : folders) {
        const auto status = directory_status(folder);
        if (status && !devices.contains(status->identity.volume) && !on_pseudo_file_system(folder))
            devices.emplace(status->identity.volume, platform::listing_end_of(folder));
    }
    return devices;
}

ArchiveWalk::ArchiveWalk(const std::filesystem::path& root, HomeFileSystems file_systems)
    : file_systems_(std::move(file_systems)) {
    push(root, 0, PathLabels::of(root));
}

void ArchiveWalk::push(std::filesystem::path folder, int depth, PathLabels labels) {
    ArchiveOrderKey newest = labels.newest_key_below();
    if (!pending_.empty() && !newer_first(newest, pending_.back().newest_here_or_below))
        newest = pending_.back().newest_here_or_below;
    pending_.push_back(
        {.folder = std::move(folder), .depth = depth, .labels = std::move(labels), .newest_here_or_below = newest});
}

std::optional<ArchiveOrderKey> ArchiveWalk::newest_key_ahead() const {
    if (pending_.empty()) return std::nullopt;
    return pending_.back().newest_here_or_below;
}

std::optional<ArchiveFolder> ArchiveWalk::visit_next() {
    if (pending_.empty()) return std::nullopt;
    Pending next = std::move(pending_.back());
    pending_.pop_back();
    const fs::path& folder = next.folder;
    auto status = directory_status(folder);
    if (!status) return std::nullopt;
    const auto file_system = file_systems_.find(status->identity.volume);
    if (file_system == file_systems_.end() || !visited_.insert(status->identity).second) return std::nullopt;

    // Listed once: the legacy names are looked for in the listing and the subfolders come from
    // it. A folder that cannot be listed is still asked for its files by name, as search
    // permission alone allows.
    ListedFolder listed{.status = *status, .entries = std::nullopt};
    if (auto entries = platform::list_folder(folder, file_system->second)) listed.entries = std::move(*entries);
    ArchiveFolder entry;
    entry.has_journal = has_file(folder, listed, kJournalFile);
    entry.has_vouchers = has_file(folder, listed, kVouchersFile);
    entry.has_members = has_file(folder, listed, kMembersFile);

    if (next.depth < kMaxDiscoveryDepth && listed.entries) {
        struct Subfolder {
            fs::path path;
            const fs::path* name;
        };
        std::vector<Subfolder> subfolders;  // in listing order
        for (const platform::FolderEntry& child : *listed.entries) {
            if (!may_be_subfolder(child.kind)) continue;
            fs::path path = folder / child.name;
            if (child.kind == platform::EntryKind::directory || leads_to_folder(path))
                subfolders.push_back({std::move(path), &child.name});
        }
        // Pushed last to first, so that the first listed is visited next.
        for (auto child = subfolders.rbegin(); child != subfolders.rend(); ++child)
            push(std::move(child->path), next.depth + 1, next.labels.below(*child->name));
    }
    if (!entry.has_journal && !entry.has_vouchers && !entry.has_members) return std::nullopt;
    entry.path = std::move(next.folder);
    next.labels.label(entry);
    return entry;
}

}  // namespace veltora
