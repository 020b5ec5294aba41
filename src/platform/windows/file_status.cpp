/*
 * Turns what Windows knows about an open handle into the program's own FileStatus. The path
 * version opens a short-lived handle and passes it to the handle version, so both report a file in
 * the same way and their identities can be compared.
 */
#include "platform/file_status.hpp"

#include "windows_error.hpp"
#include "windows_status.hpp"

namespace veltora::platform {
namespace {

// FILETIME counts 100-nanosecond ticks since 1601-01-01.
constexpr std::int64_t kTicksPerSecond = 10'000'000;
constexpr std::int64_t kEpochDifferenceSeconds = 11'644'473'600;  // 1601-01-01 to 1970-01-01

// For example, 116444736015000000 ticks are 11644473601 s and 5000000 ticks over: 1 s after 1970
// and 500000000 ns. Ticks are split before the epoch is shifted, so half a second before 1970
// gives -1 s and 500000000 ns, never negative nanoseconds.
FileTime unix_time(const FILETIME& time) {
    const auto ticks =
        static_cast<std::int64_t>((static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
    std::int64_t seconds = ticks / kTicksPerSecond - kEpochDifferenceSeconds;
    const std::int64_t remainder = ticks % kTicksPerSecond;
    return FileTime{.seconds = seconds, .nanoseconds = remainder * 100};
}

}  // namespace

// Only borrows the handle; closing it stays with the caller.
std::expected<FileStatus, std::error_code> status_of_handle(HANDLE handle) {
    FileStatus status;
    // Only disk files go on to the query below. For the other kinds just the kind is set, and the
    // remaining fields keep their defaults.
    switch (::GetFileType(handle)) {
        case FILE_TYPE_CHAR: status.kind = FileKind::character_device; return status;
        case FILE_TYPE_PIPE: status.kind = FileKind::fifo; return status;
        case FILE_TYPE_DISK: break;
        default: status.kind = FileKind::other; return status;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(handle, &info)) return std::unexpected(last_windows_error());
    status.kind = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? FileKind::directory : FileKind::regular;
    status.size = (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    status.links = info.nNumberOfLinks;
    // Volume and index together name the file itself, not its path: LockedFile::lock compares them
    // to see whether a name still leads to the file it locked.
    status.identity = {.volume = info.dwVolumeSerialNumber,
                       .index = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
    status.modified = unix_time(info.ftLastWriteTime);
    return status;
}

std::expected<FileStatus, std::error_code> file_status(const std::filesystem::path& path) {
    // No access asked for: only the metadata is read. FILE_FLAG_BACKUP_SEMANTICS lets a folder be
    // opened; without FILE_FLAG_OPEN_REPARSE_POINT links are followed, as stat does. Others keep
    // every kind of access.
    HANDLE handle = ::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return std::unexpected(last_windows_error());
    auto status = status_of_handle(handle);
    ::CloseHandle(handle);
    return status;
}

}  // namespace veltora::platform
