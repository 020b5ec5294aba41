#pragma once
// Receipt and act search over ACTE.WOK of the WOC directory.
#include <filesystem>
#include <ostream>
#include <string_view>

#include "encoding/legacy_error.hpp"

namespace veltora::console {

LegacyResult<void> print_receipt_search(std::ostream& out, const std::filesystem::path& woc_dir, std::string_view text);

}  // namespace veltora::console
