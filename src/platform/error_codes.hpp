#pragma once
// errno values that not every C library defines.
#include <cerrno>

namespace veltora::platform {

// "Stale file handle": the file opened is not the one examined. MinGW's <errno.h> lacks ESTALE;
// its winsock headers give it WSAESTALE's number.
#ifdef ESTALE
inline constexpr int kStaleFileError = ESTALE;
#else
inline constexpr int kStaleFileError = 10070;
#endif

}  // namespace veltora::platform
