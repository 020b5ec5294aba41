// POSIX paths are bytes and the program's text is UTF-8: the conversion is the identity.
#include "platform/utf8_path.hpp"

namespace veltora::platform {

std::filesystem::path path_from_utf8(std::string_view text) { return std::filesystem::path(std::string(text)); }

std::string utf8_from_path(const std::filesystem::path& path) { return path.string(); }

std::string generic_utf8_from_path(const std::filesystem::path& path) { return path.generic_string(); }

}  // namespace veltora::platform
