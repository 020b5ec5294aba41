#pragma once
// Global receipts trace: search over every document of ACTE.WOK with a cash-desk filter.
#include <cstddef>
#include <string>

#include "gui/app_state.hpp"
#include "gui/element.hpp"

namespace veltora::gui {

// Rows built at most; the count above the table reports every match.
inline constexpr std::size_t kReceiptRowLimit = 150;

Element receipts_view(const ViewerApp& app);

}  // namespace veltora::gui
