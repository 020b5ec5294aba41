#include "config/output_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>

#include <fmt/format.h>

namespace veltora {
namespace {

constexpr std::size_t kMaxFileNameBytes = 255;
constexpr int kLockAttempts = 8;  // each lost only to a holder that removed its lock file meanwhile

std::error_code last_error() { return {errno, std::system_category()}; }

// FNV-1a: a stable short name for a target whose own name leaves no room for the lock's.
std::uint64_t name_hash(const std::string& name) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : name) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

bool usable_lock_file(const struct stat& info) { return S_ISREG(info.st_mode) && info.st_nlink == 1; }

std::error_code refusal(const struct stat& info) {
    return S_ISREG(info.st_mode) ? std::make_error_code(std::errc::too_many_links)
                                 : std::make_error_code(std::errc::invalid_argument);
}

}  // namespace

std::filesystem::path output_lock_path(const std::filesystem::path& target) {
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    const std::string name = target.filename().string();
    std::string lock_name = "." + name + ".lock";
    if (lock_name.size() > kMaxFileNameBytes) lock_name = fmt::format(".vlv-{:016x}.lock", name_hash(name));
    return folder / lock_name;
}

OutputLock::OutputLock(OutputLock&& other) noexcept : fd_(other.fd_), path_(std::move(other.path_)) { other.fd_ = -1; }

OutputLock::~OutputLock() {
    if (fd_ < 0) return;
    ::unlink(path_.c_str());
    ::close(fd_);  // releases the flock
}

std::expected<OutputLock, std::error_code> lock_output(const std::filesystem::path& target) {
    const std::filesystem::path path = output_lock_path(target);
    for (int attempt = 0; attempt < kLockAttempts; ++attempt) {
        // The lock file is ours: what stands at its name and is not a single-link regular file (a
        // link, a FIFO, another name of some other file) is refused before it is opened, and again
        // after. Read-only is enough for flock, so nothing is ever opened for writing here.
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
            return OutputLock(fd, path);
        }
        ::close(fd);
    }
    return std::unexpected(std::make_error_code(std::errc::resource_unavailable_try_again));
}

}  // namespace veltora
