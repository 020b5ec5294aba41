#pragma once
// Chart of accounts (CONTURI.WOK) or guarantors (GIRANT.WOK), one table with a text filter.
#include <cstddef>

#include "gui/app_state.hpp"
#include "gui/element.hpp"

namespace veltora::gui {

inline constexpr std::size_t kAccountRowLimit = 200;
inline constexpr std::size_t kGuarantorRowLimit = 150;

Element registry_view(const ViewerApp& app);

}  // namespace veltora::gui
