#include "platform/lock_file.hpp"

#include <utility>

#include "platform/file_status.hpp"
#include "windows_error.hpp"
#include "windows_status.hpp"

namespace veltora::platform {
namespace {

constexpr int kLockAttempts = 8;  // each lost only to a holder that removed its lock file meanwhile

HANDLE handle_of(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

bool usable_lock_file(const FileStatus& info) { return info.kind == FileKind::regular && info.links == 1; }

std::error_code refusal(const FileStatus& info) {
    return info.kind == FileKind::regular ? std::make_error_code(std::errc::too_many_links)
                                          : std::make_error_code(std::errc::invalid_argument);
}

}  // namespace

LockedFile::LockedFile(LockedFile&& other) noexcept
    : handle_(std::exchange(other.handle_, kNone)), path_(std::move(other.path_)) {}

LockedFile::~LockedFile() {
    if (handle_ == kNone) return;
    // Shared for delete: the name goes now, the file when the handle (and its lock) is closed.
    ::DeleteFileW(path_.c_str());
    ::CloseHandle(handle_of(handle_));
}

std::expected<LockedFile, std::error_code> LockedFile::lock(const std::filesystem::path& path) {
    for (int attempt = 0; attempt < kLockAttempts; ++attempt) {
        // A reparse point (a link) at the name is opened as itself, never followed, and refused.
        const DWORD attributes = ::GetFileAttributesW(path.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES &&
            (attributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) != 0) {
            return std::unexpected(std::make_error_code(std::errc::invalid_argument));
        }
        HANDLE handle =
            ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                          OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (handle == INVALID_HANDLE_VALUE) return std::unexpected(last_windows_error());
        auto held = status_of_handle(handle);
        if (!held || !usable_lock_file(*held)) {
            ::CloseHandle(handle);
            if (!held) return std::unexpected(held.error());
            return std::unexpected(refusal(*held));
        }
        OVERLAPPED whole{};
        if (!::LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &whole)) {
            const DWORD code = ::GetLastError();
            ::CloseHandle(handle);
            if (code == ERROR_LOCK_VIOLATION || code == ERROR_IO_PENDING) {
                return std::unexpected(std::make_error_code(std::errc::operation_would_block));
            }
            return std::unexpected(std::error_code(errno_of_windows_error(code), std::system_category()));
        }
        // The previous holder may have removed the file between our open and our lock.
        auto named = file_status(path);
        if (named && named->identity == held->identity)
            return LockedFile(reinterpret_cast<std::intptr_t>(handle), path);
        ::CloseHandle(handle);
    }
    return std::unexpected(std::make_error_code(std::errc::resource_unavailable_try_again));
}

}  // namespace veltora::platform
