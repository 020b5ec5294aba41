/*
 * The POSIX steps for replacing a file whole: content goes into a temporary file, which a rename
 * then puts under the final name, so a reader opening that name gets the old file or the new one.
 * The temporary file must be in the target's file system, since rename cannot cross into another.
 * Failures come back as errno values.
 */
#include "platform/atomic_replace.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace veltora::platform {
namespace {

std::error_code last_error() { return {errno, std::system_category()}; }

}  // namespace

std::expected<TemporaryOutput, std::error_code> create_temporary_file(const std::filesystem::path& folder,
                                                                      std::string_view prefix) {
    std::string name(prefix);
    name += "XXXXXX";
    std::string pattern = (folder / name).string();
    // mkostemp overwrites the six X in place, so pattern afterwards holds the real name. The file
    // starts as 0600, hence copy_permissions.
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) return std::unexpected(last_error());
    return TemporaryOutput{fd, std::filesystem::path(pattern)};
}

std::expected<void, std::error_code> copy_permissions(int fd, const std::filesystem::path& target) {
    // A replaced file keeps its permission bits; a new one gets the usual 0644 less the umask.
    mode_t mode = 0644;
    struct stat existing {};
    if (::stat(target.c_str(), &existing) == 0) {
        mode = existing.st_mode & 07777;
    } else {
        // The umask can only be read by setting it, so it is put back at once. Under 027, 0644
        // becomes 0640.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode &= static_cast<mode_t>(~mask);
    }
    if (::fchmod(fd, mode) != 0) return std::unexpected(last_error());
    return {};
}

std::expected<void, std::error_code> write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return std::unexpected(last_error());
        }
        // A write may take only part: 4 of 10 bytes leaves 6 for the next round.
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
}

std::expected<void, std::error_code> flush_to_disk(int fd) {
    if (::fsync(fd) != 0) return std::unexpected(last_error());
    return {};
}

std::expected<void, std::error_code> flush_folder_to_disk(const std::filesystem::path& folder,
                                                          std::span<const std::filesystem::path>) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return std::unexpected(last_error());
    std::expected<void, std::error_code> done;
    // syncfs covers the folder's whole file system, so the listed files need no visit of their
    // own. The error is taken before close can change errno.
    if (::syncfs(fd) != 0 || ::fsync(fd) != 0) done = std::unexpected(last_error());
    ::close(fd);
    return done;
}

std::error_code close_file(int fd) { return ::close(fd) == 0 ? std::error_code{} : last_error(); }

std::expected<void, std::error_code> replace_by_rename(const std::filesystem::path& from,
                                                       const std::filesystem::path& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) return std::unexpected(last_error());
    return {};
}

void remove_file(const std::filesystem::path& path) { ::unlink(path.c_str()); }

}  // namespace veltora::platform
