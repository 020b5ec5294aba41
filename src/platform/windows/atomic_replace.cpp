// The temporary file is created with CreateFileW (CREATE_NEW: never an existing file) and handed
// to the C runtime as a binary descriptor, so the writers use one kind of descriptor everywhere.
// The replace is MoveFileExW with MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH.
#include "platform/atomic_replace.hpp"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <random>
#include <string>

#include "platform/error_codes.hpp"
#include "windows_error.hpp"

namespace veltora::platform {
namespace {

std::error_code last_errno() { return errno_error(errno); }

std::wstring random_suffix(std::mt19937_64& random) {
    static constexpr wchar_t kLetters[] = L"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::wstring suffix;
    // The - 1 leaves the literal's terminating null out of the 62 characters to draw from; a null
    // inside the suffix would cut the name short when it is passed as a C string.
    for (int i = 0; i < 6; ++i) suffix += kLetters[random() % (sizeof kLetters / sizeof kLetters[0] - 1)];
    return suffix;
}

}  // namespace

// On success the caller owns both the open descriptor and the file on disk: close_file ends the
// first, replace_by_rename or remove_file settles the second.
std::expected<TemporaryOutput, std::error_code> create_temporary_file(const std::filesystem::path& folder,
                                                                      std::string_view prefix) {
    std::random_device seed;
    // One draw fills the high 32 bits, the other the low 32, where the process id is mixed in.
    std::mt19937_64 random((static_cast<std::uint64_t>(seed()) << 32) ^ seed() ^ ::GetCurrentProcessId());
    const std::wstring stem = wide_from_utf8(prefix);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path path = folder / (stem + random_suffix(random));
        // Shared for reading and writing: a library that fills the file by name opens it again.
        HANDLE handle =
            ::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                          CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            // CREATE_NEW tests for the name and creates the file in one step, so a taken name
            // shows up here and only that is worth another suffix. Other errors, such as a missing
            // folder, would repeat and end the search at once.
            if (::GetLastError() == ERROR_FILE_EXISTS) continue;
            return std::unexpected(last_windows_error());
        }
        const int fd = ::_open_osfhandle(reinterpret_cast<std::intptr_t>(handle), _O_BINARY | _O_WRONLY);
        // Once _open_osfhandle succeeds, the descriptor owns the handle and _close closes both. On
        // failure the handle is still ours, so it is closed here and the new, empty file is
        // deleted.
        if (fd < 0) {
            ::CloseHandle(handle);
            ::DeleteFileW(path.c_str());
            return std::unexpected(last_errno());
        }
        return TemporaryOutput{fd, path};
    }
    // All 100 names were taken.
    return std::unexpected(errno_error(EEXIST));
}

// Reports success and changes nothing: the file keeps the access rights it got when created.
std::expected<void, std::error_code> copy_permissions(int, const std::filesystem::path&) { return {}; }

std::expected<void, std::error_code> write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        // _write takes a 32-bit count and returns an int, so a piece is at most 1 GiB: 2.5 GiB
        // goes out as 1, 1 and 0.5 GiB.
        const unsigned int chunk = static_cast<unsigned int>(std::min<std::size_t>(bytes.size(), 1u << 30));
        const int written = ::_write(fd, bytes.data(), chunk);
        if (written < 0) {
            if (errno == EINTR) continue;
            return std::unexpected(last_errno());
        }
        // Drops only what was really written, so a short write goes on from the first unwritten
        // byte.
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
}

std::expected<void, std::error_code> flush_to_disk(int fd) {
    const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
    if (handle == INVALID_HANDLE_VALUE || !::FlushFileBuffers(handle)) return std::unexpected(last_windows_error());
    return {};
}

std::expected<void, std::error_code> flush_folder_to_disk(const std::filesystem::path&,
                                                          std::span<const std::filesystem::path> files) {
    // No volume flush without administrator rights: each file's buffers, through a handle of its own.
    for (const std::filesystem::path& file : files) {
        const HANDLE handle =
            ::CreateFileW(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE) return std::unexpected(last_windows_error());
        const bool flushed = ::FlushFileBuffers(handle) != 0;
        // Read before CloseHandle, which may replace the thread's last error.
        const std::error_code error = flushed ? std::error_code{} : last_windows_error();
        ::CloseHandle(handle);
        if (!flushed) return std::unexpected(error);
    }
    return {};
}

std::error_code close_file(int fd) { return ::_close(fd) == 0 ? std::error_code{} : last_errno(); }

std::expected<void, std::error_code> replace_by_rename(const std::filesystem::path& from,
                                                       const std::filesystem::path& to) {
    // Without MOVEFILE_COPY_ALLOWED a move to another volume fails (EXDEV) instead of turning into
    // a copy that could be seen half done.
    if (!::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return std::unexpected(last_windows_error());
    }
    return {};
}

// The result is dropped: callers are not told whether the file was there or could be deleted.
void remove_file(const std::filesystem::path& path) { ::DeleteFileW(path.c_str()); }

}  // namespace veltora::platform
