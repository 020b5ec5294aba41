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

// Closes on every path out of the read loop.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }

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

}  // namespace veltora
