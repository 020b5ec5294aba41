#pragma once
// A file opened only for reading, the way every legacy file is opened: read-only, without
// blocking on a FIFO or device, never locked (on Windows others keep read, write and delete
// access), never memory-mapped; read with positioned reads only.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <span>
#include <system_error>

#include "platform/file_status.hpp"

namespace veltora::platform {

class ReadOnlyFile {
public:
    static std::expected<ReadOnlyFile, std::error_code> open(const std::filesystem::path& path);

    ReadOnlyFile(ReadOnlyFile&& other) noexcept;
    ReadOnlyFile& operator=(ReadOnlyFile&& other) noexcept;
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;
    ~ReadOnlyFile();

    // The open file's own status (fstat), not the path's.
    std::expected<FileStatus, std::error_code> status() const;
    // Up to out.size() bytes at `offset` (bytes from the start); 0 at the end of the file.
    // An interrupted read is retried.
    std::expected<std::size_t, std::error_code> read_at(std::uint64_t offset, std::span<std::byte> out) const;

private:
    explicit ReadOnlyFile(std::intptr_t handle) : handle_(handle) {}
    void close();

    std::intptr_t handle_;  // a descriptor on POSIX, a HANDLE on Windows; kClosed when none
    static constexpr std::intptr_t kClosed = -1;
};

}  // namespace veltora::platform
