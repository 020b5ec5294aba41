#include "config/whole_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace veltora {
namespace {

std::error_code last_error() { return {errno, std::system_category()}; }
std::error_code error_of(int code) { return {code, std::system_category()}; }

// Closes on every path out of the read/write loops.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    // Closing can report a late write error (e.g. on network file systems).
    std::error_code close() {
        int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0 ? std::error_code{} : last_error();
    }

private:
    int fd_;
};

std::error_code not_regular_error(const struct stat& info) {
    return error_of(S_ISDIR(info.st_mode) ? EISDIR : EINVAL);
}

std::expected<void, std::error_code> write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return std::unexpected(last_error());
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
}

// Removes the temporary file unless the rename has taken it over.
class TemporaryFile {
public:
    explicit TemporaryFile(std::string path) : path_(std::move(path)) {}
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() {
        if (!path_.empty()) ::unlink(path_.c_str());
    }
    const std::string& path() const { return path_; }
    void renamed() { path_.clear(); }

private:
    std::string path_;
};

}  // namespace

std::expected<std::string, std::error_code> read_whole_file(const std::filesystem::path& path, std::size_t max_bytes) {
    // What stat already shows is not a regular file is never opened; after the open, fstat must
    // show the same regular file (nothing swapped in between). O_NONBLOCK: should a FIFO be
    // swapped in anyway, the open does not wait for a writer. Reading stops past max_bytes, so a
    // file that grows while it is read cannot exhaust memory.
    struct stat probe {};
    if (::stat(path.c_str(), &probe) != 0) return std::unexpected(last_error());
    if (!S_ISREG(probe.st_mode)) return std::unexpected(not_regular_error(probe));

    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (file.get() < 0) return std::unexpected(last_error());
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) return std::unexpected(last_error());
    if (!S_ISREG(info.st_mode)) return std::unexpected(not_regular_error(info));
    if (info.st_dev != probe.st_dev || info.st_ino != probe.st_ino) return std::unexpected(error_of(ESTALE));

    std::string bytes;
    char buffer[16 * 1024];
    for (;;) {
        ssize_t got = ::read(file.get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            return std::unexpected(last_error());
        }
        if (got == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(got));
        if (bytes.size() > max_bytes) return std::unexpected(error_of(EFBIG));
    }
    return bytes;
}

std::expected<void, std::error_code> write_whole(int fd, std::string_view bytes) { return write_all(fd, bytes); }

std::expected<void, std::error_code> replace_file_atomically(const std::filesystem::path& target,
                                                             std::string_view bytes) {
    return replace_file_atomically_with(target, [bytes](int fd, const std::filesystem::path&) {
        return write_all(fd, bytes);
    });
}

std::expected<void, std::error_code> replace_file_atomically_with(const std::filesystem::path& target,
                                                                  const TemporaryFiller& fill) {
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    // Appended piece by piece: GCC 12 at -O3 warns (wrongly) about "." + string overlapping.
    std::string temporary_name = ".";
    temporary_name += target.filename().string();
    temporary_name += ".tmp-XXXXXX";
    std::string pattern = (folder / temporary_name).string();
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) return std::unexpected(last_error());
    FileDescriptor file(fd);
    TemporaryFile temporary(pattern);

    // A replaced file keeps its permission bits; a new one gets the usual 0644 less the umask.
    mode_t mode = 0644;
    struct stat existing {};
    if (::stat(target.c_str(), &existing) == 0) {
        mode = existing.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode &= static_cast<mode_t>(~mask);
    }
    if (::fchmod(file.get(), mode) != 0) return std::unexpected(last_error());

    if (auto written = fill(file.get(), std::filesystem::path(temporary.path())); !written) return written;
    if (::fsync(file.get()) != 0) return std::unexpected(last_error());
    if (std::error_code closed = file.close()) return std::unexpected(closed);
    if (::rename(temporary.path().c_str(), target.c_str()) != 0) return std::unexpected(last_error());
    temporary.renamed();
    return {};
}

}  // namespace veltora
