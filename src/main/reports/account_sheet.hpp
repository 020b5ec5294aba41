#pragma once
// Account sheet: journal lines of an account across the archive tree, at most 100.
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "encoding/legacy_error.hpp"

namespace veltora::console {

// The year argument of the prompt's ledger command: exactly "Toate" means every year; any other
// text (" Toate" included) is a folder's year label.
std::optional<std::string> archive_year_argument(std::string_view word);

// `year` is a folder's year label; none means every archive year.
// A journal that cannot be opened is left out of the sheet and named on `warnings`.
LegacyResult<void> print_account_sheet(std::ostream& out, std::ostream& warnings, const std::filesystem::path& woc_dir,
                                       std::string_view account, const std::optional<std::string>& year);

}  // namespace veltora::console
