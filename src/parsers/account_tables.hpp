#pragma once
// Account tables keyed by account symbols alone, shared by the journal-line decoder (which names
// a line's cash desk) and the analysis of what lines and receipts mean.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace veltora {

// Table A: the cash desk or bank a movement went through, "-" when none.
std::string cash_desk_label(std::string_view debit_account, std::string_view credit_account);
// Table E: desk_code selected by a receipt cash-desk filter text.
std::optional<std::uint8_t> desk_filter_code(std::string_view filter);

}  // namespace veltora
