#pragma once
// The only way the program opens a legacy file: read-only (O_RDONLY | O_CLOEXEC | O_NONBLOCK;
// on Windows sharing read, write and delete), never locked, never memory-mapped, addressed as
// fixed-size records with positioned reads.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "encoding/legacy_error.hpp"
#include "parsers/legacy_files.hpp"
#include "platform/read_only_file.hpp"

namespace veltora {

class RecordFile {
public:
    RecordFile(RecordFile&& other) noexcept;
    RecordFile& operator=(RecordFile&& other) noexcept;
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;
    ~RecordFile();

    const std::filesystem::path& path() const { return path_; }
    std::uint64_t record_size() const { return record_size_; }
    std::uint64_t record_count() const { return record_count_; }  // taken at open time

    // Reads `count` whole records starting at `first` into `out` (resized to count * record_size).
    // Index checks use the count taken at open; a short read is Io "failed to fill whole buffer".
    LegacyResult<void> read_records(std::uint64_t first, std::uint64_t count, std::vector<std::byte>& out) const;
    // Positioned read of arbitrary bytes (loan slots at a member's byte offset).
    LegacyResult<void> read_at(std::uint64_t offset, std::span<std::byte> out) const;
    // Current length from the file's metadata (not the length at open time).
    LegacyResult<std::uint64_t> current_length() const;
    // Length and last modification time from the open file's metadata, for provenance records.
    struct Stamp {
        std::uint64_t size = 0;        // bytes
        std::int64_t modified_s = 0;   // seconds since the Unix epoch
        std::int64_t modified_ns = 0;  // nanoseconds within that second
    };
    LegacyResult<Stamp> stamp() const;

private:
    friend LegacyResult<RecordFile> open_legacy_path(std::filesystem::path, std::uint64_t);
    RecordFile(std::filesystem::path path, platform::ReadOnlyFile file, std::uint64_t record_size,
               std::uint64_t record_count);

    std::filesystem::path path_;
    platform::ReadOnlyFile file_;
    std::uint64_t record_size_ = 0;
    std::uint64_t record_count_ = 0;
};

// directory / file_name, opened read-only. FileNotFound, Io (also for a FIFO, device or
// directory in the file's place), InvalidFileSize when the length is not a multiple of record_size.
LegacyResult<RecordFile> open_record_file(const std::filesystem::path& directory, std::string_view file_name,
                                          std::uint64_t record_size);

// directory / kind.name with the kind's record size (the WOC directory's registers, which the
// legacy system always writes under their upper-case names).
LegacyResult<RecordFile> open_record_file(const std::filesystem::path& directory, const LegacyFileKind& kind);

// The same for a full path.
LegacyResult<RecordFile> open_legacy_path(std::filesystem::path path, std::uint64_t record_size);

// A small legacy text file (the receipt template) read whole through the same opener.
// InvalidFileSize when it is longer than `max_bytes`.
LegacyResult<std::string> read_whole_legacy_file(const std::filesystem::path& path, std::uint64_t max_bytes);

// One record's bytes (IndexOutOfBounds, Io).
LegacyResult<std::vector<std::byte>> read_record(const RecordFile& file, std::uint64_t index);

}  // namespace veltora
