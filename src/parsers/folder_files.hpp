#pragma once
// Whether a folder holds a legacy file, read from one listing of the folder instead of asking the
// file system for each spelling. The answer is the one a presence check of archive_file_path
// gives (the upper-case name when it exists, else the lower-case one), on case-sensitive and
// case-insensitive file systems alike; where the listing cannot tell what the file system would
// answer, it says so and the caller asks the file system.
#include <optional>
#include <span>

#include "parsers/legacy_files.hpp"
#include "platform/folder_listing.hpp"

namespace veltora {

// Settled from the listing when no entry could be the file under another spelling (none equals
// either name ignoring ASCII case, none has a non-ASCII name that some file systems fold to it),
// or when an entry carries the upper-case name exactly and is no link and of known kind.
// Otherwise nothing: a link (it may dangle), an entry of unknown kind, or a spelling that a
// case-insensitive file system takes for the upper-case name and a case-sensitive one does not.
std::optional<bool> listed_legacy_file(std::span<const platform::FolderEntry> entries, const LegacyFileKind& kind);

}  // namespace veltora
