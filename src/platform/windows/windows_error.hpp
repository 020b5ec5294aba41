#pragma once
// Win32 error codes as the errno values the rest of the program compares.
#include <string>
#include <string_view>
#include <system_error>

namespace veltora::platform {

int errno_of_windows_error(unsigned long code);
// GetLastError() as an errno value in std::system_category.
std::error_code last_windows_error();
std::wstring wide_from_utf8(std::string_view text);
std::string utf8_from_wide(std::wstring_view text);

}  // namespace veltora::platform
