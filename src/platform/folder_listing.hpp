#pragma once
// One folder's entries, read in one pass, with what the listing itself says of each entry's kind.
// Nothing is opened but the folder, and no entry is asked about: a caller that needs to know what
// a link leads to, or what an entry of unknown kind is, asks file_status for that entry alone.
#include <expected>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/file_status.hpp"

namespace veltora::platform {

enum class EntryKind {
    regular,
    directory,
    symbolic_link,  // POSIX symbolic link; on Windows any reparse point (link, junction)
    other,          // FIFO, socket, device
    unknown,        // the file system did not say (some network and FUSE file systems)
};

struct FolderEntry {
    std::filesystem::path name;  // one component, as the file system spells it
    EntryKind kind = EntryKind::unknown;
};

// How a listing is known to be whole. Every file system ends a listing with an empty read; some
// also mark the end in the read that carries the last entries, which saves the empty read.
enum class ListingEnd {
    empty_read,  // read until nothing comes
    end_marker,  // POSIX: the position after the last entry is ext4's end of a hashed folder
};

// The end a folder's file system gives its listings (statfs: ext2/3/4 mark it; everything else,
// and every folder on Windows, reads until empty). Asked once per file system, not per folder.
ListingEnd listing_end_of(const std::filesystem::path& folder);

// Every entry but "." and "..", in the order the file system lists them. An error (ENOENT,
// ENOTDIR, EACCES, ...) when the folder cannot be listed whole: no partial listing is returned.
// `end` is the folder's file system's (listing_end_of); a read cut short by a signal carries no
// end marker, so it is read on from there either way.
std::expected<std::vector<FolderEntry>, std::error_code> list_folder(const std::filesystem::path& folder,
                                                                     ListingEnd end = ListingEnd::empty_read);

// Whether any process that can list the folder (its status given) can also reach its entries by
// name, so an entry listed is an entry a stat finds. POSIX: the folder grants search to its owner,
// its group and others alike (otherwise it may be listable and yet closed to us; an access list
// naming one user is not looked at); Windows: always, reading an entry's attributes is granted
// with listing its folder.
bool entries_reachable(const FileStatus& folder);

}  // namespace veltora::platform
