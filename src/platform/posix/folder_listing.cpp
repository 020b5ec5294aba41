// open, getdents64 until it returns 0, close: the folder's entries with the kind the listing
// carries (d_type), four system calls for a folder of a few hundred entries (a short read is no
// end: it may be cut by a signal or by a FUSE file system). On ext4, whose folders are listed in
// hash order wherever dir_index is on (every folder of one block too), the last entry of the
// last read carries the end position (EXT4_HTREE_EOF_64BIT, the greatest offset), so the empty
// read is skipped there: three system calls. opendir would add an fstat and
// std::filesystem::directory_iterator two fcntl calls more per folder.
#include "platform/folder_listing.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>

#include "platform/error_codes.hpp"

namespace veltora::platform {
namespace {

EntryKind kind_of(unsigned char type) {
    switch (type) {
        case DT_REG: return EntryKind::regular;
        case DT_DIR: return EntryKind::directory;
        case DT_LNK: return EntryKind::symbolic_link;
        case DT_FIFO:
        case DT_SOCK:
        case DT_CHR:
        case DT_BLK: return EntryKind::other;
        default: return EntryKind::unknown;
    }
}

class FolderDescriptor {
public:
    explicit FolderDescriptor(int fd) : fd_(fd) {}
    FolderDescriptor(const FolderDescriptor&) = delete;
    FolderDescriptor& operator=(const FolderDescriptor&) = delete;
    ~FolderDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }

private:
    int fd_;
};

// The position ext4 gives after the last entry of a hashed folder (64-bit hashes: getdents64).
constexpr std::int64_t kExt4ListingEnd = std::numeric_limits<std::int64_t>::max();

}  // namespace

ListingEnd listing_end_of(const std::filesystem::path& folder) {
    constexpr unsigned long kExt4Magic = 0xEF53;  // ext2, ext3 and ext4 alike
    struct statfs info {};
    if (::statfs(folder.c_str(), &info) != 0) return ListingEnd::empty_read;
    return static_cast<unsigned long>(info.f_type) == kExt4Magic ? ListingEnd::end_marker : ListingEnd::empty_read;
}

bool entries_reachable(const FileStatus& folder) {
    constexpr std::uint32_t kSearchByAll = S_IXUSR | S_IXGRP | S_IXOTH;  // owner, group and others
    return folder.kind == FileKind::directory && (folder.permissions & kSearchByAll) == kSearchByAll;
}

std::expected<std::vector<FolderEntry>, std::error_code> list_folder(const std::filesystem::path& folder,
                                                                     ListingEnd end) {
    // O_NONBLOCK as for every open here; O_DIRECTORY refuses anything but a folder before reading.
    const FolderDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0) return std::unexpected(errno_error(errno));
    std::vector<FolderEntry> entries;
    alignas(8) std::array<std::byte, 32 * 1024> buffer;  // bytes; glibc's readdir uses the same
    for (;;) {
        const ssize_t filled = ::getdents64(fd.get(), buffer.data(), buffer.size());
        if (filled == 0) return entries;
        if (filled < 0) {
            if (errno == EINTR) continue;
            return std::unexpected(errno_error(errno));
        }
        std::int64_t position_after = 0;  // of the last entry read
        for (std::size_t offset = 0; offset < static_cast<std::size_t>(filled);) {
            dirent64 record;  // copied field by field: records are 8-byte aligned, names run past the struct
            std::memcpy(&record, buffer.data() + offset, offsetof(dirent64, d_name));
            const std::string_view name(
                reinterpret_cast<const char*>(buffer.data() + offset + offsetof(dirent64, d_name)));
            offset += record.d_reclen;
            position_after = record.d_off;
            if (name == "." || name == "..") continue;
            entries.push_back(FolderEntry{.name = std::filesystem::path(name), .kind = kind_of(record.d_type)});
        }
        if (end == ListingEnd::end_marker && position_after == kExt4ListingEnd) return entries;
    }
}

}  // namespace veltora::platform
