// Legacy files are opened read-only and non-blocking, never locked and never memory-mapped
// (a file truncated underneath a mapping would kill the process); every read is a positioned read
// of whole records, so other programs may keep using the files while we look at them.
#include "parsers/record_file.hpp"

#include <cerrno>
#include <string>
#include <utility>

#include "platform/file_status.hpp"

namespace veltora {
namespace {

using platform::FileKind;

// Reads exactly out.size() bytes at `offset`, retrying partial reads.
LegacyResult<void> read_exact(const platform::ReadOnlyFile& file, std::uint64_t offset, std::span<std::byte> out) {
    std::size_t done = 0;
    while (done < out.size()) {
        const auto n = file.read_at(offset + done, out.subspan(done));
        if (!n) return std::unexpected(LegacyError::io_from_errno(n.error().value()));
        if (*n == 0) return std::unexpected(LegacyError::unexpected_eof());
        done += *n;
    }
    return {};
}

const char* file_type_name(FileKind kind) {
    switch (kind) {
        case FileKind::fifo: return "FIFO";
        case FileKind::character_device: return "character device";
        case FileKind::block_device: return "block device";
        case FileKind::socket: return "socket";
        default: return "special file";
    }
}

// Only regular files are read: a directory, FIFO or device under a legacy name is refused
// before any read, so it can neither block the program nor feed it endless bytes.
LegacyResult<void> require_regular_file(const platform::FileStatus& info) {
    if (info.kind == FileKind::regular) return {};
    if (info.kind == FileKind::directory) return std::unexpected(LegacyError::io_from_errno(EISDIR));
    return std::unexpected(LegacyError::io(make_error_code(LegacyIoFault::NotRegularFile),
                                           std::string("not a regular file (") + file_type_name(info.kind) + ")"));
}

}  // namespace

RecordFile::RecordFile(std::filesystem::path path, platform::ReadOnlyFile file, std::uint64_t record_size,
                       std::uint64_t record_count)
    : path_(std::move(path)), file_(std::move(file)), record_size_(record_size), record_count_(record_count) {}

RecordFile::RecordFile(RecordFile&& other) noexcept = default;
RecordFile& RecordFile::operator=(RecordFile&& other) noexcept = default;
RecordFile::~RecordFile() = default;

LegacyResult<void> RecordFile::read_records(std::uint64_t first, std::uint64_t count,
                                            std::vector<std::byte>& out) const {
    if (first >= record_count_ && count > 0) {
        return std::unexpected(LegacyError(IndexOutOfBoundsError{first, record_count_}));
    }
    if (count > record_count_ - first) {
        return std::unexpected(LegacyError(IndexOutOfBoundsError{record_count_, record_count_}));
    }
    out.resize(count * record_size_);
    return read_exact(file_, first * record_size_, out);
}

LegacyResult<void> RecordFile::read_at(std::uint64_t offset, std::span<std::byte> out) const {
    return read_exact(file_, offset, out);
}

LegacyResult<std::uint64_t> RecordFile::current_length() const {
    auto info = file_.status();
    if (!info) return std::unexpected(LegacyError::io_from_errno(info.error().value()));
    return info->size;
}

LegacyResult<RecordFile::Stamp> RecordFile::stamp() const {
    auto info = file_.status();
    if (!info) return std::unexpected(LegacyError::io_from_errno(info.error().value()));
    return Stamp{info->size, info->modified.seconds, info->modified.nanoseconds};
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
    // The status follows symbolic links: a dangling link counts as nothing there. What it already
    // shows is not a regular file is never opened: opening a tape or serial device may act on it.
    auto probe = platform::file_status(path);
    if (!probe) {
        const int code = probe.error().value();
        if (code == ENOENT || code == ENOTDIR) return std::unexpected(LegacyError(FileNotFoundError{path}));
        return std::unexpected(LegacyError::io_from_errno(code));
    }
    if (auto regular = require_regular_file(*probe); !regular) return std::unexpected(regular.error());

    auto file = platform::ReadOnlyFile::open(path);
    if (!file) return std::unexpected(LegacyError::io_from_errno(file.error().value()));

    // The file opened must be the one examined, not something swapped in between.
    auto info = file->status();
    if (!info) return std::unexpected(LegacyError::io_from_errno(info.error().value()));
    if (auto regular = require_regular_file(*info); !regular) return std::unexpected(regular.error());
    if (info->identity != probe->identity) {
        return std::unexpected(
            LegacyError::io(make_error_code(LegacyIoFault::NotRegularFile), "file replaced while it was opened"));
    }

    const std::uint64_t length = info->size;  // bytes
    if (record_size == 0 || length % record_size != 0) {
        return std::unexpected(LegacyError(InvalidFileSizeError{path, length, record_size}));
    }
    return RecordFile(std::move(path), std::move(*file), record_size, length / record_size);
}

LegacyResult<std::vector<std::byte>> read_record(const RecordFile& file, std::uint64_t index) {
    std::vector<std::byte> bytes;
    if (auto read = file.read_records(index, 1, bytes); !read) return std::unexpected(read.error());
    return bytes;
}

}  // namespace veltora
