#pragma once
// The one conversion between the program's text (UTF-8 std::string) and file system paths. Every
// path made from text and every path shown as text goes through it: on Windows a narrow string
// given to std::filesystem::path is read in the ANSI code page, not as UTF-8.
#include <filesystem>
#include <string>
#include <string_view>

namespace veltora::platform {

std::filesystem::path path_from_utf8(std::string_view text);
std::string utf8_from_path(const std::filesystem::path& path);
// With "/" between the parts on every system (relative paths written into provenance records).
std::string generic_utf8_from_path(const std::filesystem::path& path);

}  // namespace veltora::platform
