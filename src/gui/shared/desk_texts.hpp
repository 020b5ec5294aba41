#pragma once
// The names of a document's cash desk, as the receipts trace and the member card's receipts show them.
#include <cstdint>
#include <string>

namespace veltora::gui {

// Desk of a member's receipt: 1 central cash desk, 2 bank, anything else internal settlement.
std::string member_receipt_desk_text(std::uint8_t desk_code);

// 1 central cash desk, 2 bank, anything else miscellaneous settlement.
std::string global_receipt_desk_text(std::uint8_t desk_code);

}  // namespace veltora::gui
