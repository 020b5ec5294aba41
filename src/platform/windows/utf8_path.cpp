// Windows paths are UTF-16: text goes through the wide form, never the ANSI code page that a
// narrow std::string would be read in.
#include "platform/utf8_path.hpp"

#include "windows_error.hpp"

namespace veltora::platform {

std::filesystem::path path_from_utf8(std::string_view text) { return std::filesystem::path(wide_from_utf8(text)); }

std::string utf8_from_path(const std::filesystem::path& path) { return utf8_from_wide(path.native()); }

std::string generic_utf8_from_path(const std::filesystem::path& path) { return utf8_from_wide(path.generic_wstring()); }

}  // namespace veltora::platform
