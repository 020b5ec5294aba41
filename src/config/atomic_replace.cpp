// The atomic writes of the program's own files: temporary files in the target's folder, flushed,
// then renamed into place. The system calls used here (mkostemp, fchmod, fsync, rename, unlink)
// and the lock of output_lock.cpp are the whole of what a Windows build has to provide for it.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "config/output_lock.hpp"
#include "config/whole_file.hpp"

namespace veltora {
namespace {

std::error_code last_error() { return {errno, std::system_category()}; }

// A name of ours in the target's folder, removed on destruction unless kept.
class TemporaryName {
public:
    explicit TemporaryName(std::string path) : path_(std::move(path)) {}
    TemporaryName(TemporaryName&& other) noexcept : path_(std::exchange(other.path_, {})) {}
    TemporaryName& operator=(TemporaryName&&) = delete;
    TemporaryName(const TemporaryName&) = delete;
    TemporaryName& operator=(const TemporaryName&) = delete;
    ~TemporaryName() {
        if (!path_.empty()) ::unlink(path_.c_str());
    }
    const std::string& path() const { return path_; }
    void keep() { path_.clear(); }  // renamed away, or holding an old file that must not be lost

private:
    std::string path_;
};

std::filesystem::path folder_of(const std::filesystem::path& target) {
    return target.has_parent_path() ? target.parent_path() : ".";
}

// Creates an empty file with a fresh short name beside `target`; its descriptor goes to `fd`.
std::expected<TemporaryName, std::error_code> create_temporary(const std::filesystem::path& target, int& fd) {
    std::string pattern = (folder_of(target) / ".vlv-XXXXXX").string();
    fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) return std::unexpected(last_error());
    return TemporaryName(std::move(pattern));
}

// A replaced file keeps its permission bits; a new one gets the usual 0644 less the umask.
mode_t mode_for(const std::filesystem::path& target) {
    struct stat existing {};
    if (::stat(target.c_str(), &existing) == 0) return existing.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return static_cast<mode_t>(0644 & ~mask);
}

// Writes one file's new content into a temporary file, flushed and closed.
std::expected<TemporaryName, std::error_code> stage(const FileReplacement& file) {
    int fd = -1;
    auto temporary = create_temporary(file.target, fd);
    if (!temporary) return temporary;
    std::expected<void, std::error_code> done;
    if (::fchmod(fd, mode_for(file.target)) != 0) done = std::unexpected(last_error());
    if (done) done = file.fill(fd, std::filesystem::path(temporary->path()));
    if (done && ::fsync(fd) != 0) done = std::unexpected(last_error());
    // Closing can report a late write error (e.g. on network file systems).
    if (::close(fd) != 0 && done) done = std::unexpected(last_error());
    if (!done) return std::unexpected(done.error());
    return temporary;
}

bool rename_file(const std::string& from, const std::filesystem::path& to) { return ::rename(from.c_str(), to.c_str()) == 0; }

// Moves an existing target aside under a fresh temporary name (none when there is no target).
std::expected<std::optional<TemporaryName>, std::error_code> set_aside(const std::filesystem::path& target) {
    struct stat info {};
    if (::lstat(target.c_str(), &info) != 0) {
        if (errno == ENOENT) return std::optional<TemporaryName>{};
        return std::unexpected(last_error());
    }
    int fd = -1;
    auto backup = create_temporary(target, fd);
    if (!backup) return std::unexpected(backup.error());
    ::close(fd);
    if (!rename_file(target.string(), backup->path())) return std::unexpected(last_error());
    return std::optional<TemporaryName>(std::move(*backup));
}

// Puts an old file back over whatever stands at its name now (a new file, or nothing).
void restore(std::optional<TemporaryName>& backup, const std::filesystem::path& target, bool new_file_in_place) {
    if (backup) {
        // Kept either way: renamed back, or (should the rename fail) the old file's last name.
        rename_file(backup->path(), target);
        backup->keep();
    } else if (new_file_in_place) {
        ::unlink(target.c_str());
    }
}

}  // namespace

std::expected<void, std::error_code> replace_file_atomically(const std::filesystem::path& target,
                                                             std::string_view bytes) {
    return replace_file_atomically_with(target, [bytes](int fd, const std::filesystem::path&) {
        return write_whole(fd, bytes);
    });
}

std::expected<void, std::error_code> replace_file_atomically_with(const std::filesystem::path& target,
                                                                  const TemporaryFiller& fill) {
    const FileReplacement file{target, fill};
    return replace_files_atomically_with(std::span(&file, 1));
}

std::expected<void, std::error_code> replace_files_atomically_with(std::span<const FileReplacement> files) {
    if (files.empty()) return {};
    auto lock = lock_output(files.front().target);
    if (!lock) return std::unexpected(lock.error());

    std::vector<TemporaryName> staged;
    for (const FileReplacement& file : files) {
        auto temporary = stage(file);
        if (!temporary) return std::unexpected(temporary.error());
        staged.push_back(std::move(*temporary));
    }
    if (files.size() == 1) {
        // One file: the rename alone replaces it atomically.
        if (!rename_file(staged.front().path(), files.front().target)) return std::unexpected(last_error());
        staged.front().keep();
        return {};
    }

    std::vector<std::optional<TemporaryName>> backups;
    for (const FileReplacement& file : files) {
        auto backup = set_aside(file.target);
        if (!backup) {
            const std::error_code error = backup.error();
            for (std::size_t j = 0; j < backups.size(); ++j) restore(backups[j], files[j].target, false);
            return std::unexpected(error);
        }
        backups.push_back(std::move(*backup));
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (!rename_file(staged[i].path(), files[i].target)) {
            const std::error_code error = last_error();
            for (std::size_t j = 0; j < files.size(); ++j) restore(backups[j], files[j].target, j < i);
            return std::unexpected(error);
        }
        staged[i].keep();
    }
    return {};  // the backups, no longer needed, are removed here
}

}  // namespace veltora
