#pragma once
// The steps of an atomic replace: a temporary file beside the target, written through a C
// runtime descriptor, flushed to disk, closed and renamed over the target with the platform's
// replacing rename (POSIX rename; Windows MoveFileExW with MOVEFILE_REPLACE_EXISTING |
// MOVEFILE_WRITE_THROUGH). Errors are errno values in std::system_category.
#include <expected>
#include <filesystem>
#include <span>
#include <string_view>
#include <system_error>

namespace veltora::platform {

struct TemporaryOutput {
    int fd = -1;  // open for writing, empty
    std::filesystem::path path;
};

// A new, uniquely named file in `folder` whose name starts with `prefix` (never an existing one).
std::expected<TemporaryOutput, std::error_code> create_temporary_file(const std::filesystem::path& folder,
                                                                      std::string_view prefix);

// Gives the open file `fd` the permission bits `target` has, or those of a new file (0644 less
// the umask) when there is no target. Nothing to do where files have no mode bits.
std::expected<void, std::error_code> copy_permissions(int fd, const std::filesystem::path& target);

// Every byte of `bytes` to `fd`, retrying short and interrupted writes.
std::expected<void, std::error_code> write_all(int fd, std::string_view bytes);
std::expected<void, std::error_code> flush_to_disk(int fd);
// Makes `files`, written into `folder` without flush_to_disk, durable with their names in one
// step for the whole set: POSIX syncs the folder's file system once (syncfs) and then the folder
// itself (a folder's fsync alone carries no file's data); Windows flushes each file.
std::expected<void, std::error_code> flush_folder_to_disk(const std::filesystem::path& folder,
                                                          std::span<const std::filesystem::path> files);
// Closing can report a late write error (e.g. on network file systems).
std::error_code close_file(int fd);

std::expected<void, std::error_code> replace_by_rename(const std::filesystem::path& from,
                                                       const std::filesystem::path& to);
// Best effort: the temporary file of a failed replace.
void remove_file(const std::filesystem::path& path);

}  // namespace veltora::platform
