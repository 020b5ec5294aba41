/*
 * Turns the kernel's stat record into the portable FileStatus. file_status looks a path up by
 * name, while status_from_stat only converts, so a caller holding an fstat result gets the same
 * fields by the same rules.
 */
#include "platform/file_status.hpp"

#include <sys/stat.h>

#include <cerrno>

#include "posix_status.hpp"

namespace veltora::platform {

// Expects a record filled by a successful call. A type that none of the tests matches stays other.
FileStatus status_from_stat(const struct stat& info) {
    FileKind kind = FileKind::other;
    if (S_ISREG(info.st_mode))
        kind = FileKind::regular;
    else if (S_ISDIR(info.st_mode))
        kind = FileKind::directory;
    else if (S_ISFIFO(info.st_mode))
        kind = FileKind::fifo;
    else if (S_ISCHR(info.st_mode))
        kind = FileKind::character_device;
    else if (S_ISBLK(info.st_mode))
        kind = FileKind::block_device;
    else if (S_ISSOCK(info.st_mode))
        kind = FileKind::socket;
    // The 07777 mask drops the file type bits kept in the same word: 0100644 becomes 0644.
    return FileStatus{
        .kind = kind,
        .size = static_cast<std::uint64_t>(info.st_size),
        .links = static_cast<std::uint64_t>(info.st_nlink),
        .identity = {.volume = static_cast<std::uint64_t>(info.st_dev),
                     .index = static_cast<std::uint64_t>(info.st_ino)},
        .modified = {.seconds = static_cast<std::int64_t>(info.st_mtim.tv_sec),
                     .nanoseconds = static_cast<std::int64_t>(info.st_mtim.tv_nsec)},
        .permissions = static_cast<std::uint32_t>(info.st_mode & 07777),
    };
}

std::expected<FileStatus, std::error_code> file_status(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::unexpected(std::error_code(errno, std::system_category()));
    return status_from_stat(info);
}

}  // namespace veltora::platform
