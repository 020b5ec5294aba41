#pragma once
// Member card: identity, social fund, current loan summary and, when the member points at one,
// the loan contract slot of IMPRUMUT.WOK.
#include <cstdint>
#include <filesystem>
#include <ostream>

#include "encoding/legacy_error.hpp"

namespace veltora::console {

LegacyResult<void> print_member_card(std::ostream& out, const std::filesystem::path& woc_dir, std::uint64_t index);

}  // namespace veltora::console
