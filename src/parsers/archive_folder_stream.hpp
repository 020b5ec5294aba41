#pragma once
// The folders of discover_woc_archives, one at a time and in the same order, the tree walked only
// as far as the next folder needs. A report that wants only the first lines of the newest folders
// stops asking, and the rest of the tree is never listed.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "parsers/archive_discovery.hpp"
#include "parsers/archive_walk.hpp"

namespace veltora {

// The same walk as discover_woc_archives, in the same order of folders, paused between folders.
// A folder found is given once no folder the walk has yet to reach can come before it:
// - every folder still ahead lies at or below a path the walk holds, and a path settles the labels
//   of everything below it as far as its own components go (below ".../2021" every year is 2021,
//   below ".../2021/07" every month is 07), so the newest label still ahead is known;
// - a folder found first keeps its place among folders of the same labels, as the stable sort of
//   the whole walk keeps it;
// - a folder found is found by the first path that reaches it, since the walk is the same walk in
//   the same order; no path it takes later can claim it.
class ArchiveFolderStream {
public:
    explicit ArchiveFolderStream(const std::filesystem::path& woc_dir);

    // The next folder in discover_woc_archives(woc_dir)'s order; none after the last.
    std::optional<ArchiveFolder> next();

private:
    struct Found {
        ArchiveFolder folder;
        std::size_t order;  // of finding: among equal labels the first found comes first
    };
    static bool comes_after(const Found& a, const Found& b);

    ArchiveWalk walk_;
    std::optional<std::string> woc_year_;  // the year the "Curent" folders count in
    std::vector<Found> found_;             // a heap: the folder to give next at the front
    std::size_t found_count_ = 0;
};

}  // namespace veltora
