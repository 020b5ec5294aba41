#pragma once
#include <windows.h>

#include "platform/file_status.hpp"

namespace veltora::platform {

// The status of an open handle (GetFileInformationByHandle and GetFileType).
std::expected<FileStatus, std::error_code> status_of_handle(HANDLE handle);

}  // namespace veltora::platform
