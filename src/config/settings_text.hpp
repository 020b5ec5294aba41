#pragma once
// The text of config.ini: the lenient reader, the one written form, and whether a file's text
// is a settings file at all (only such a file may be replaced).
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "config/viewer_config.hpp"

namespace veltora {

struct ConfiguredPaths {
    std::optional<std::filesystem::path> woc_dir;
    std::optional<std::filesystem::path> fir_dir;
};

// A real settings file is well under a kilobyte; a larger file is never taken for one.
inline constexpr std::size_t kMaxSettingsFileBytes = 1024u * 1024u;  // bytes

ConfiguredPaths parse_config_text(std::string_view text);
// Every "key = value" line as the same reader sees it, in order: the key trimmed and in lower case,
// the value cleaned of white space and quotes. For the program's other small settings files.
std::vector<std::pair<std::string, std::string>> settings_entries(std::string_view text);
std::string config_text(const ViewerConfig& config);

// Empty, or at most kMaxSettingsFileBytes with a line whose key the reader accepts (the WOC
// and FIR keys and their aliases) or beginning with the header comment of the written form.
bool looks_like_settings_text(std::string_view text);

}  // namespace veltora
