// The atomic writes of the program's own files: temporary files in the target's folder, flushed,
// then renamed into place, under the lock of output_lock.cpp. The steps that touch the system are
// the platform layer's (src/platform/atomic_replace.hpp).
#include <cerrno>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "config/output_lock.hpp"
#include "config/whole_file.hpp"
#include "platform/atomic_replace.hpp"

namespace veltora {
namespace {

namespace fs = std::filesystem;

// A name of ours in the target's folder, removed on destruction unless kept.
class TemporaryName {
public:
    explicit TemporaryName(fs::path path) : path_(std::move(path)) {}
    TemporaryName(TemporaryName&& other) noexcept : path_(std::exchange(other.path_, {})) {}
    TemporaryName& operator=(TemporaryName&&) = delete;
    TemporaryName(const TemporaryName&) = delete;
    TemporaryName& operator=(const TemporaryName&) = delete;
    ~TemporaryName() {
        if (!path_.empty()) platform::remove_file(path_);
    }
    const fs::path& path() const { return path_; }
    void keep() { path_.clear(); }  // renamed away, or holding an old file that must not be lost

private:
    fs::path path_;
};

fs::path folder_of(const fs::path& target) { return target.has_parent_path() ? target.parent_path() : "."; }

// Writes one file's new content into a temporary file with a fresh short name beside it
// (".vlv-XXXXXX": a target name as long as a file name may be still leaves room), flushed and closed.
std::expected<TemporaryName, std::error_code> stage(const FileReplacement& file, FlushPolicy flush) {
    auto created = platform::create_temporary_file(folder_of(file.target), ".vlv-");
    if (!created) return std::unexpected(created.error());
    TemporaryName temporary(created->path);
    std::expected<void, std::error_code> done = platform::copy_permissions(created->fd, file.target);
    if (done) done = file.fill(created->fd, temporary.path());
    if (done && flush == FlushPolicy::EachFile) done = platform::flush_to_disk(created->fd);
    // Closing can report a late write error (e.g. on network file systems).
    if (const std::error_code closed = platform::close_file(created->fd); closed && done)
        done = std::unexpected(closed);
    if (!done) return std::unexpected(done.error());
    return temporary;
}

// Moves an existing target aside under a fresh temporary name (none when there is no target).
std::expected<std::optional<TemporaryName>, std::error_code> set_aside(const fs::path& target) {
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(target, ec);
    if (ec || status.type() == fs::file_type::not_found) {
        if (status.type() == fs::file_type::not_found) return std::optional<TemporaryName>{};
        return std::unexpected(ec);
    }
    auto created = platform::create_temporary_file(folder_of(target), ".vlv-");
    if (!created) return std::unexpected(created.error());
    TemporaryName backup(created->path);
    platform::close_file(created->fd);
    if (auto moved = platform::replace_by_rename(target, backup.path()); !moved) return std::unexpected(moved.error());
    return std::optional<TemporaryName>(std::move(backup));
}

// Puts an old file back over whatever stands at its name now (a new file, or nothing).
void restore(std::optional<TemporaryName>& backup, const fs::path& target, bool new_file_in_place) {
    if (backup) {
        // Kept either way: renamed back, or (should the rename fail) the old file's last name.
        (void)platform::replace_by_rename(backup->path(), target);
        backup->keep();
    } else if (new_file_in_place) {
        platform::remove_file(target);
    }
}

}  // namespace

std::expected<void, std::error_code> replace_file_atomically(const fs::path& target, std::string_view bytes) {
    return replace_file_atomically_with(target, [bytes](int fd, const fs::path&) { return write_whole(fd, bytes); });
}

std::expected<void, std::error_code> replace_file_atomically_with(const fs::path& target, const TemporaryFiller& fill,
                                                                  FlushPolicy flush) {
    const FileReplacement file{target, fill};
    return replace_files_atomically_with(std::span(&file, 1), flush);
}

std::expected<void, std::error_code> replace_files_atomically_with(std::span<const FileReplacement> files,
                                                                   FlushPolicy flush) {
    if (files.empty()) return {};
    auto lock = lock_output(files.front().target);
    if (!lock) return std::unexpected(lock.error());

    std::vector<TemporaryName> staged;
    for (const FileReplacement& file : files) {
        auto temporary = stage(file, flush);
        if (!temporary) return std::unexpected(temporary.error());
        staged.push_back(std::move(*temporary));
    }
    if (files.size() == 1) {
        // One file: the rename alone replaces it atomically.
        if (auto renamed = platform::replace_by_rename(staged.front().path(), files.front().target); !renamed) {
            return std::unexpected(renamed.error());
        }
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
        if (auto renamed = platform::replace_by_rename(staged[i].path(), files[i].target); !renamed) {
            const std::error_code error = renamed.error();
            for (std::size_t j = 0; j < files.size(); ++j) restore(backups[j], files[j].target, j < i);
            return std::unexpected(error);
        }
        staged[i].keep();
    }
    return {};  // the backups, no longer needed, are removed here
}

}  // namespace veltora
