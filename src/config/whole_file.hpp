#pragma once
// Whole-file reads and writes for the program's own small text files (config.ini and the
// language files). Legacy files never come through here: they are read by RecordFile only.
#include <cstddef>
#include <expected>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>

namespace veltora {

// Settings and language files are small; anything larger is not one.
inline constexpr std::size_t kMaxWholeFileBytes = 64u * 1024u * 1024u;  // bytes

// The file's bytes, or the operating system's error: EISDIR for a directory, EINVAL for a FIFO,
// device or socket (refused before it is opened, since opening a tape or serial device may act on
// it), EFBIG past `max_bytes`.
std::expected<std::string, std::error_code> read_whole_file(const std::filesystem::path& path,
                                                            std::size_t max_bytes = kMaxWholeFileBytes);

// Replaces `target` (or creates it) with `bytes` atomically: a temporary file in the target's
// folder is written, flushed to disk and renamed over the target. On any failure the target is
// left exactly as it was and the temporary file is removed. `target` must not be a symbolic link
// (the caller resolves it first, so the link itself survives); a file that is replaced keeps its
// permission bits.
std::expected<void, std::error_code> replace_file_atomically(const std::filesystem::path& target,
                                                             std::string_view bytes);

// Fills the temporary file: through the open descriptor, or by its path (a library that opens
// files by name); the file is empty when this is called.
using TemporaryFiller =
    std::function<std::expected<void, std::error_code>(int fd, const std::filesystem::path& temporary)>;

// Writes every byte of `bytes` to `fd` (retrying short and interrupted writes); for a TemporaryFiller.
std::expected<void, std::error_code> write_whole(int fd, std::string_view bytes);

// The same, with the content written by `fill` into the temporary file: flushed to disk and
// renamed over `target` only when `fill` succeeds; on any failure no temporary file remains.
// Temporary names are short (".vlv-" and six characters), so a target whose name is as long as a
// file name may be still has room for one beside it. While it writes, the writer holds the
// target's OutputLock (config/output_lock.hpp): a second writer of the same target is refused
// with EWOULDBLOCK instead of mixing its file with ours.
// When the new files reach the disk: each flushed before its rename (the default), or left to
// the caller, who writes many files and makes them durable together once (flush_folder_to_disk).
enum class FlushPolicy { EachFile, ByCaller };

std::expected<void, std::error_code> replace_file_atomically_with(const std::filesystem::path& target,
                                                                  const TemporaryFiller& fill,
                                                                  FlushPolicy flush = FlushPolicy::EachFile);

struct FileReplacement {
    std::filesystem::path target;  // not a symbolic link (resolved by the caller)
    TemporaryFiller fill;
};

// Files that belong together (a CSV and its provenance sidecar) replaced together: every one is
// written to its temporary file first; only when all are complete are they renamed into place,
// the old files kept under temporary names until the last rename succeeded. A failure at any step
// leaves the old set (or no file, where there was none) and no temporary file, as far as the
// system lets a rename be undone; an old file that cannot be put back keeps its temporary name
// rather than being lost. The lock is the first target's.
std::expected<void, std::error_code> replace_files_atomically_with(std::span<const FileReplacement> files,
                                                                   FlushPolicy flush = FlushPolicy::EachFile);

}  // namespace veltora
