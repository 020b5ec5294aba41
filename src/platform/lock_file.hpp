#pragma once
// An advisory lock on a lock file of our own (never a legacy file): created when absent, refused
// unopened when its name holds a link, a folder or a file with more than one name, taken without
// waiting (EWOULDBLOCK while another process holds it). POSIX: flock on a read-only descriptor;
// Windows: LockFileEx on a handle shared for read, write and delete.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <system_error>

namespace veltora::platform {

class LockedFile {
public:
    LockedFile(LockedFile&& other) noexcept;
    LockedFile& operator=(LockedFile&&) = delete;
    LockedFile(const LockedFile&) = delete;
    LockedFile& operator=(const LockedFile&) = delete;
    // Removes the lock file while still holding the lock, then releases it: a later writer cannot
    // lock a file nobody sees any more.
    ~LockedFile();

    // Takes the lock of the file at `path`; ENOLCK-like EAGAIN when every attempt lost the file
    // to a holder that removed it meanwhile.
    static std::expected<LockedFile, std::error_code> lock(const std::filesystem::path& path);

private:
    LockedFile(std::intptr_t handle, std::filesystem::path path) : handle_(handle), path_(std::move(path)) {}
    static constexpr std::intptr_t kNone = -1;
    std::intptr_t handle_ = kNone;  // a descriptor (POSIX) or a HANDLE (Windows)
    std::filesystem::path path_;
};

}  // namespace veltora::platform
