#pragma once
// Account sheet: journal lines of an account across the archive tree, at most 100.
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "encoding/legacy_error.hpp"

namespace veltora::console {

LegacyResult<void> print_account_sheet(std::ostream& out, const std::filesystem::path& woc_dir,
                                       std::string_view account, const std::optional<std::string>& year);

}  // namespace veltora::console
