#pragma once
// Member search: members whose name or CNP contains the search text.
#include <filesystem>
#include <ostream>
#include <string_view>

#include "encoding/legacy_error.hpp"

namespace veltora::console {

LegacyResult<void> print_member_search(std::ostream& out, const std::filesystem::path& woc_dir, std::string_view text);

}  // namespace veltora::console
