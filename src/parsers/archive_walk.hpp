#pragma once
// The walk behind archive discovery, one folder at a time: depth-first, pre-order (a folder before
// its subfolders, siblings in listing order), each real folder once (the first path that reaches
// it claims it), on the home file systems only, at most kMaxDiscoveryDepth levels below the root.
// A caller may stop it after any folder: what it found up to there is what the whole walk finds
// up to there, and the paths still ahead bound the labels of every folder it has yet to find.
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "parsers/archive_discovery.hpp"
#include "parsers/archive_labels.hpp"
#include "platform/file_status.hpp"
#include "platform/folder_listing.hpp"

namespace veltora {

// The file systems (volume of the status) the walk may enter, each with how its listings end.
using HomeFileSystems = std::map<std::uint64_t, platform::ListingEnd>;

// Those of `folders` that are folders and not kernel pseudo file systems.
HomeFileSystems home_file_systems(std::initializer_list<std::filesystem::path> folders);

class ArchiveWalk {
public:
    ArchiveWalk(const std::filesystem::path& root, HomeFileSystems file_systems);

    bool finished() const { return pending_.empty(); }
    // Visits the next folder of the walk: the archive folder it is (labelled), if it is one.
    std::optional<ArchiveFolder> visit_next();
    // The newest order key a folder not visited yet can have; none once the walk is finished.
    std::optional<ArchiveOrderKey> newest_key_ahead() const;

private:
    struct Pending {
        std::filesystem::path folder;
        int depth;  // levels below the root
        PathLabels labels;
        ArchiveOrderKey newest_here_or_below;  // of this entry and every entry under it in the stack
    };
    void push(std::filesystem::path folder, int depth, PathLabels labels);

    HomeFileSystems file_systems_;
    std::vector<Pending> pending_;              // a stack: the next folder is the last
    std::set<platform::FileIdentity> visited_;  // so a folder reached again through a link is seen once
};

// The walks of discover_archives(root) and of discover_woc_archives(woc_dir).
ArchiveWalk archive_walk_of(const std::filesystem::path& root);
ArchiveWalk woc_archive_walk_of(const std::filesystem::path& woc_dir);

}  // namespace veltora
