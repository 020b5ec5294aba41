#pragma once
// Member list: one page of BAZA.WOK, `limit` members from position `offset`.
#include <cstdint>
#include <filesystem>
#include <ostream>

#include "encoding/legacy_error.hpp"

namespace veltora::console {

LegacyResult<void> print_member_list(std::ostream& out, const std::filesystem::path& woc_dir, std::uint64_t offset,
                                     std::uint64_t limit);

}  // namespace veltora::console
