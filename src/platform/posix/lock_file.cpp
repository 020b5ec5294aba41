#include "platform/lock_file.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace veltora::platform {
namespace {

constexpr int kLockAttempts = 8;  // each lost only to a holder that removed its lock file meanwhile

std::error_code last_error() { return {errno, std::system_category()}; }

bool usable_lock_file(const struct stat& info) { return S_ISREG(info.st_mode) && info.st_nlink == 1; }

std::error_code refusal(const struct stat& info) {
    return S_ISREG(info.st_mode) ? std::make_error_code(std::errc::too_many_links)
                                 : std::make_error_code(std::errc::invalid_argument);
}

}  // namespace

LockedFile::LockedFile(LockedFile&& other) noexcept
    : handle_(std::exchange(other.handle_, kNone)), path_(std::move(other.path_)) {}

LockedFile::~LockedFile() {
    if (handle_ == kNone) return;
    ::unlink(path_.c_str());
    ::close(static_cast<int>(handle_));  // releases the flock
}

std::expected<LockedFile, std::error_code> LockedFile::lock(const std::filesystem::path& path) {
    for (int attempt = 0; attempt < kLockAttempts; ++attempt) {
        // What stands at the name and is not a single-link regular file (a link, a FIFO, another
        // name of some other file) is refused before it is opened, and again after. Read-only is
        // enough for flock, so nothing is ever opened for writing here.
        struct stat probe {};
        if (::lstat(path.c_str(), &probe) == 0 && !usable_lock_file(probe)) return std::unexpected(refusal(probe));
        const int fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0644);
        if (fd < 0) return std::unexpected(last_error());
        struct stat held {};
        if (::fstat(fd, &held) != 0 || !usable_lock_file(held)) {
            ::close(fd);
            return std::unexpected(refusal(held));
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const std::error_code error = last_error();
            ::close(fd);
            return std::unexpected(error);
        }
        // The previous holder may have removed the file between our open and our lock.
        struct stat named {};
        if (::stat(path.c_str(), &named) == 0 && named.st_dev == held.st_dev && named.st_ino == held.st_ino) {
            return LockedFile(fd, path);
        }
        ::close(fd);
    }
    return std::unexpected(std::make_error_code(std::errc::resource_unavailable_try_again));
}

}  // namespace veltora::platform
