#include "config/whole_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace veltora {
namespace {

std::error_code last_error() { return {errno, std::system_category()}; }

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

}  // namespace

std::expected<std::string, std::error_code> read_whole_file(const std::filesystem::path& path) {
    // O_NONBLOCK: opening a FIFO in the file's place never waits for a writer. Only regular
    // files are read, and only up to kMaxWholeFileBytes: a FIFO with an endless writer, a link to
    // /dev/zero or a huge sparse file would otherwise be read until memory runs out.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (file.get() < 0) return std::unexpected(last_error());
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) return std::unexpected(last_error());
    if (S_ISDIR(info.st_mode)) return std::unexpected(std::error_code(EISDIR, std::system_category()));
    if (!S_ISREG(info.st_mode)) return std::unexpected(std::error_code(EINVAL, std::system_category()));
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
        if (bytes.size() > kMaxWholeFileBytes) return std::unexpected(std::error_code(EFBIG, std::system_category()));
    }
    return bytes;
}

std::expected<void, std::error_code> write_whole_file(const std::filesystem::path& path, std::string_view bytes) {
    // O_NONBLOCK: a FIFO in the file's place without a reader fails at once (ENXIO) instead of
    // waiting forever; on a regular file it changes nothing.
    FileDescriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK, 0644));
    if (file.get() < 0) return std::unexpected(last_error());
    while (!bytes.empty()) {
        ssize_t written = ::write(file.get(), bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return std::unexpected(last_error());
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    if (std::error_code closed = file.close()) return std::unexpected(closed);
    return {};
}

}  // namespace veltora
