#pragma once
// What the file system says about a file, in the same terms on every platform. Errors are the
// platform's error as an errno value in std::system_category (ENOENT, EACCES, ...), so callers
// compare one set of codes everywhere.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <system_error>

namespace veltora::platform {

enum class FileKind { regular, directory, fifo, character_device, block_device, socket, other };

// Same volume and same file index (POSIX: device and inode; Windows: volume serial number and
// file index) is the same file, whichever name reached it.
struct FileIdentity {
    std::uint64_t volume = 0;
    std::uint64_t index = 0;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
    friend auto operator<=>(const FileIdentity&, const FileIdentity&) = default;
};

struct FileTime {
    std::int64_t seconds = 0;      // since the Unix epoch
    std::int64_t nanoseconds = 0;  // within that second, 0..999'999'999
};

struct FileStatus {
    FileKind kind = FileKind::other;
    std::uint64_t size = 0;   // bytes
    std::uint64_t links = 0;  // names of the file (hard links)
    FileIdentity identity;
    FileTime modified;
    std::uint32_t permissions = 0;  // POSIX mode bits 07777; 0 where the platform has none
};

// Follows symbolic links, like stat: a dangling link is ENOENT. Nothing is opened for reading.
std::expected<FileStatus, std::error_code> file_status(const std::filesystem::path& path);

// Modification times are kept in nanoseconds on Linux and in 100-nanosecond ticks on Windows
// (NTFS). Times are compared at the coarser of the two, so a record
// written on one system matches the untouched file on the other.
inline constexpr std::int64_t kPortableTimeResolutionNs = 100;

}  // namespace veltora::platform
