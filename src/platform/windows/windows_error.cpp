/*
 * Holds what the Windows files share: Win32 error codes become errno values, so callers handle one
 * set of errors on both systems, and text is converted between UTF-8 and UTF-16.
 */
#include "windows_error.hpp"
#include "platform/error_codes.hpp"

#include <windows.h>

#include <cerrno>
#include <string>

namespace veltora::platform {

int errno_of_windows_error(unsigned long code) {
    switch (code) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_DRIVE:
        case ERROR_BAD_NETPATH:
        case ERROR_BAD_NET_NAME:
        case ERROR_INVALID_NAME:
        case ERROR_DIRECTORY: return ENOENT;
        case ERROR_ACCESS_DENIED:
        // A file held by someone else looks like a refused one here; LockedFile::lock checks for
        // ERROR_LOCK_VIOLATION itself before it maps the code.
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_WRITE_PROTECT: return EACCES;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS: return EEXIST;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL: return ENOSPC;
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_OUTOFMEMORY: return ENOMEM;
        case ERROR_TOO_MANY_OPEN_FILES: return EMFILE;
        case ERROR_NOT_SAME_DEVICE: return EXDEV;
        case ERROR_DIR_NOT_EMPTY: return ENOTEMPTY;
        case ERROR_FILENAME_EXCED_RANGE: return ENAMETOOLONG;
        // The end of a file is not a failure, hence 0.
        case ERROR_HANDLE_EOF: return 0;
        default: return EIO;
    }
}

// Call it straight after the failed call, before another one replaces the thread's last error.
std::error_code last_windows_error() { return errno_error(errno_of_windows_error(::GetLastError())); }

std::wstring wide_from_utf8(std::string_view text) {
    // The API treats a length of 0 as an error, so empty text is answered here.
    if (text.empty()) return {};
    // The first call only measures, the second fills. The explicit length means text needs no
    // terminator and none is counted: the two bytes of "é" give size 1.
    const int size = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
    return wide;
}

std::string utf8_from_wide(std::wstring_view text) {
    if (text.empty()) return {};
    // Flags of 0 replace an unpaired surrogate with U+FFFD, so such a file name does not convert
    // back to itself.
    const int size =
        ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), narrow.data(), size, nullptr,
                          nullptr);
    return narrow;
}

}  // namespace veltora::platform
