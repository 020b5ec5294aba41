/*
 * Pairs the walk with a heap of found folders: next() gives the heap's front once the newest key
 * the walk can still reach is not newer, and otherwise visits one more path and checks again.
 */
#include "parsers/archive_folder_stream.hpp"

#include <algorithm>
#include <utility>

#include "parsers/archive_labels.hpp"

namespace veltora {

ArchiveFolderStream::ArchiveFolderStream(const std::filesystem::path& woc_dir)
    : walk_(woc_archive_walk_of(woc_dir)), woc_year_(year_label_of(woc_dir)) {}

// The heap functions keep the greatest element in front, so ordering by "comes after" puts the
// newest folder there, the first found among equal labels.
bool ArchiveFolderStream::comes_after(const Found& a, const Found& b) {
    if (newer_first(b.folder, a.folder)) return true;
    return !newer_first(a.folder, b.folder) && b.order < a.order;
}

std::optional<ArchiveFolder> ArchiveFolderStream::next() {
    for (;;) {
        if (!found_.empty()) {
            const std::optional<ArchiveOrderKey> ahead = walk_.newest_key_ahead();
            // A folder ahead of the same labels comes after this one, as it is found later.
            if (!ahead || !newer_first(*ahead, found_.front().folder)) {
                // pop_heap moves the front folder to the back, so it must run before back() is
                // taken.
                std::pop_heap(found_.begin(), found_.end(), comes_after);
                ArchiveFolder folder = std::move(found_.back().folder);
                found_.pop_back();
                count_in_woc_year(folder, woc_year_);
                return folder;
            }
        }
        if (walk_.finished()) return std::nullopt;
        if (auto folder = walk_.visit_next()) {
            found_.push_back({std::move(*folder), found_count_++});
            std::push_heap(found_.begin(), found_.end(), comes_after);
        }
    }
}

}  // namespace veltora
