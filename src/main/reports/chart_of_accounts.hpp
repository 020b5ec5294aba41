#pragma once
// Chart of accounts and balances: every CONTURI.WOK record in file order.
#include <filesystem>
#include <ostream>

#include "encoding/legacy_error.hpp"

namespace veltora::console {

LegacyResult<void> print_chart_of_accounts(std::ostream& out, const std::filesystem::path& woc_dir);

}  // namespace veltora::console
