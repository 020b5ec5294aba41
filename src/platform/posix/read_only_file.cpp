// O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY: read-only, not inherited, a FIFO or device that
// got under a legacy name cannot make the open wait, and a terminal never becomes ours. Reads are
// pread, so several readers share one descriptor without a file position.
#include "platform/read_only_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "posix_status.hpp"

namespace veltora::platform {
namespace {

std::error_code last_error() { return {errno, std::system_category()}; }

int descriptor(std::intptr_t handle) { return static_cast<int>(handle); }

}  // namespace

std::expected<ReadOnlyFile, std::error_code> ReadOnlyFile::open(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return std::unexpected(last_error());
    return ReadOnlyFile(fd);
}

ReadOnlyFile::ReadOnlyFile(ReadOnlyFile&& other) noexcept : handle_(std::exchange(other.handle_, kClosed)) {}

ReadOnlyFile& ReadOnlyFile::operator=(ReadOnlyFile&& other) noexcept {
    if (this != &other) {
        close();
        handle_ = std::exchange(other.handle_, kClosed);
    }
    return *this;
}

ReadOnlyFile::~ReadOnlyFile() { close(); }

void ReadOnlyFile::close() {
    if (handle_ != kClosed) ::close(descriptor(handle_));
    handle_ = kClosed;
}

std::expected<FileStatus, std::error_code> ReadOnlyFile::status() const {
    struct stat info {};
    if (::fstat(descriptor(handle_), &info) != 0) return std::unexpected(last_error());
    return status_from_stat(info);
}

std::expected<std::size_t, std::error_code> ReadOnlyFile::read_at(std::uint64_t offset,
                                                                  std::span<std::byte> out) const {
    for (;;) {
        const ssize_t n = ::pread(descriptor(handle_), out.data(), out.size(), static_cast<off_t>(offset));
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno != EINTR) return std::unexpected(last_error());
    }
}

}  // namespace veltora::platform
