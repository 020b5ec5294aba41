#pragma once
// errno values that not every C library defines.
#include <cerrno>
#include <system_error>

namespace veltora::platform {

// "Stale file handle": the file opened is not the one examined. MinGW's <errno.h> lacks ESTALE;
// its winsock headers give it WSAESTALE's number.
#ifdef ESTALE
inline constexpr int kStaleFileError = ESTALE;
#else
inline constexpr int kStaleFileError = 10070;
#endif

// The category errno values are reported in: the system's on POSIX, where errno is the system's
// error; the generic one on Windows, whose system category reads the number as a Win32 code.
const std::error_category& errno_category();
inline std::error_code errno_error(int code) { return {code, errno_category()}; }

}  // namespace veltora::platform
