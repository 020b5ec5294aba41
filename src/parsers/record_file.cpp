// Legacy files are opened read-only and non-blocking, never locked and never memory-mapped
// (a file truncated underneath a mapping would kill the process); every read is a pread of
// whole records, so other programs may keep using the files while we look at them.
#include "parsers/record_file.hpp"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <utility>

namespace veltora {
namespace {

// Reads exactly out.size() bytes at `offset`, retrying interrupted and partial reads.
LegacyResult<void> pread_exact(int fd, std::uint64_t offset, std::span<std::byte> out) {
    std::size_t done = 0;
    while (done < out.size()) {
        const ssize_t n = ::pread(fd, out.data() + done, out.size() - done, static_cast<off_t>(offset + done));
        if (n < 0) {
            if (errno == EINTR) continue;
            return std::unexpected(LegacyError::io_from_errno(errno));
        }
        if (n == 0) return std::unexpected(LegacyError::unexpected_eof());
        done += static_cast<std::size_t>(n);
    }
    return {};
}

const char* file_type_name(mode_t mode) {
    if (S_ISFIFO(mode)) return "FIFO";
    if (S_ISCHR(mode)) return "character device";
    if (S_ISBLK(mode)) return "block device";
    if (S_ISSOCK(mode)) return "socket";
    return "special file";
}

// Only regular files are read: a directory, FIFO or device under a legacy name is refused
// before any read, so it can neither block the program nor feed it endless bytes.
LegacyResult<void> require_regular_file(const struct stat& info) {
    if (S_ISREG(info.st_mode)) return {};
    if (S_ISDIR(info.st_mode)) return std::unexpected(LegacyError::io_from_errno(EISDIR));
    return std::unexpected(LegacyError::io(make_error_code(LegacyIoFault::NotRegularFile),
                                           std::string("not a regular file (") + file_type_name(info.st_mode) + ")"));
}

class FdGuard {
public:
    explicit FdGuard(int fd) : fd_(fd) {}
    ~FdGuard() {
        if (fd_ >= 0) ::close(fd_);
    }
    FdGuard(const FdGuard&) = delete;
    FdGuard& operator=(const FdGuard&) = delete;
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

}  // namespace

RecordFile::RecordFile(std::filesystem::path path, int fd, std::uint64_t record_size, std::uint64_t record_count)
    : path_(std::move(path)), fd_(fd), record_size_(record_size), record_count_(record_count) {}

RecordFile::RecordFile(RecordFile&& other) noexcept
    : path_(std::move(other.path_)),
      fd_(std::exchange(other.fd_, -1)),
      record_size_(other.record_size_),
      record_count_(other.record_count_) {}

RecordFile& RecordFile::operator=(RecordFile&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        path_ = std::move(other.path_);
        fd_ = std::exchange(other.fd_, -1);
        record_size_ = other.record_size_;
        record_count_ = other.record_count_;
    }
    return *this;
}

RecordFile::~RecordFile() {
    if (fd_ >= 0) ::close(fd_);
}

LegacyResult<void> RecordFile::read_records(std::uint64_t first, std::uint64_t count,
                                            std::vector<std::byte>& out) const {
    if (first >= record_count_ && count > 0) {
        return std::unexpected(LegacyError(IndexOutOfBoundsError{first, record_count_}));
    }
    if (count > record_count_ - first) {
        return std::unexpected(LegacyError(IndexOutOfBoundsError{record_count_, record_count_}));
    }
    out.resize(count * record_size_);
    return pread_exact(fd_, first * record_size_, out);
}

LegacyResult<void> RecordFile::read_at(std::uint64_t offset, std::span<std::byte> out) const {
    return pread_exact(fd_, offset, out);
}

LegacyResult<std::uint64_t> RecordFile::current_length() const {
    struct stat info {};
    if (::fstat(fd_, &info) != 0) return std::unexpected(LegacyError::io_from_errno(errno));
    return static_cast<std::uint64_t>(info.st_size);
}

LegacyResult<RecordFile::Stamp> RecordFile::stamp() const {
    struct stat info {};
    if (::fstat(fd_, &info) != 0) return std::unexpected(LegacyError::io_from_errno(errno));
    return Stamp{static_cast<std::uint64_t>(info.st_size), static_cast<std::int64_t>(info.st_mtim.tv_sec),
                 static_cast<std::int64_t>(info.st_mtim.tv_nsec)};
}

LegacyResult<RecordFile> open_record_file(const std::filesystem::path& directory, std::string_view file_name,
                                          std::uint64_t record_size) {
    return open_legacy_path(directory / file_name, record_size);
}

LegacyResult<RecordFile> open_record_file(const std::filesystem::path& directory, const LegacyFileKind& kind) {
    return open_legacy_path(directory / kind.name, kind.record_size);
}

LegacyResult<std::string> read_whole_legacy_file(const std::filesystem::path& path, std::uint64_t max_bytes) {
    auto file = open_legacy_path(path, 1);
    if (!file) return std::unexpected(file.error());
    const std::uint64_t length = file->record_count();  // bytes, taken at open
    if (length > max_bytes) {
        return std::unexpected(LegacyError(InvalidFileSizeError{path, length, 1}));
    }
    std::string bytes(static_cast<std::size_t>(length), '\0');
    if (auto read = file->read_at(0, std::as_writable_bytes(std::span(bytes))); !read) {
        return std::unexpected(read.error());
    }
    return bytes;
}

LegacyResult<RecordFile> open_legacy_path(std::filesystem::path path, std::uint64_t record_size) {

    // stat follows symbolic links: a dangling link counts as nothing there. What stat already
    // shows is not a regular file is never opened: opening a tape or serial device may act on it.
    struct stat probe {};
    if (::stat(path.c_str(), &probe) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return std::unexpected(LegacyError(FileNotFoundError{path}));
        return std::unexpected(LegacyError::io_from_errno(errno));
    }
    if (auto regular = require_regular_file(probe); !regular) return std::unexpected(regular.error());

    FdGuard fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.get() < 0) return std::unexpected(LegacyError::io_from_errno(errno));

    // The file opened must be the one examined, not something swapped in between.
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) return std::unexpected(LegacyError::io_from_errno(errno));
    if (auto regular = require_regular_file(info); !regular) return std::unexpected(regular.error());
    if (info.st_dev != probe.st_dev || info.st_ino != probe.st_ino) {
        return std::unexpected(LegacyError::io(make_error_code(LegacyIoFault::NotRegularFile),
                                               "file replaced while it was opened"));
    }

    const auto length = static_cast<std::uint64_t>(info.st_size);  // bytes
    if (record_size == 0 || length % record_size != 0) {
        return std::unexpected(LegacyError(InvalidFileSizeError{path, length, record_size}));
    }
    return RecordFile(std::move(path), fd.release(), record_size, length / record_size);
}

LegacyResult<std::vector<std::byte>> read_record(const RecordFile& file, std::uint64_t index) {
    std::vector<std::byte> bytes;
    if (auto read = file.read_records(index, 1, bytes); !read) return std::unexpected(read.error());
    return bytes;
}

}  // namespace veltora
