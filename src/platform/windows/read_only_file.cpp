// GENERIC_READ with FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE: the legacy program may
// keep its files open, write and even rename them while we read; no lock is taken and nothing is
// mapped. Reads name their offset (OVERLAPPED), so no file position is shared between readers.
#include "platform/read_only_file.hpp"

#include <algorithm>
#include <utility>

#include "windows_error.hpp"
#include "windows_status.hpp"

namespace veltora::platform {
namespace {

HANDLE handle_of(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

}  // namespace

std::expected<ReadOnlyFile, std::error_code> ReadOnlyFile::open(const std::filesystem::path& path) {
    HANDLE handle = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return std::unexpected(last_windows_error());
    return ReadOnlyFile(reinterpret_cast<std::intptr_t>(handle));
}

ReadOnlyFile::ReadOnlyFile(ReadOnlyFile&& other) noexcept : handle_(std::exchange(other.handle_, kClosed)) {}

ReadOnlyFile& ReadOnlyFile::operator=(ReadOnlyFile&& other) noexcept {
    if (this != &other) {
        close();
        handle_ = std::exchange(other.handle_, kClosed);
    }
    return *this;
}

ReadOnlyFile::~ReadOnlyFile() { close(); }

void ReadOnlyFile::close() {
    if (handle_ != kClosed) ::CloseHandle(handle_of(handle_));
    handle_ = kClosed;
}

std::expected<FileStatus, std::error_code> ReadOnlyFile::status() const { return status_of_handle(handle_of(handle_)); }

std::expected<std::size_t, std::error_code> ReadOnlyFile::read_at(std::uint64_t offset,
                                                                  std::span<std::byte> out) const {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset & 0xffffffffu);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    // One ReadFile reads at most 4 GiB - 1; the caller asks again for the rest.
    const auto wanted = static_cast<DWORD>(std::min<std::size_t>(out.size(), 0x7fffffffu));
    DWORD got = 0;
    if (!::ReadFile(handle_of(handle_), out.data(), wanted, &got, &at)) {
        if (::GetLastError() == ERROR_HANDLE_EOF) return 0;
        return std::unexpected(last_windows_error());
    }
    return static_cast<std::size_t>(got);
}

}  // namespace veltora::platform
