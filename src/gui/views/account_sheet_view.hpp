#pragma once
// Account sheet: the journal lines of one account across the ARHCONT.WOK archives.
#include <cstddef>
#include <string>

#include "gui/app_state.hpp"
#include "gui/element.hpp"

namespace veltora::gui {

// Rows built at most; "Total Linii" reports every stored line.
inline constexpr std::size_t kLedgerRowLimit = 250;

Element account_sheet_view(const ViewerApp& app);

// "Sold Debitor: D-C RON" when debit exceeds credit, else "Sold Creditor: C-D RON"; never negative.
std::string balance_text(const Amount& debit, const Amount& credit);

}  // namespace veltora::gui
