#pragma once
// "Verificări": the audit checks of the loaded archive with their status, and the findings of the
// check chosen in the sortable, exportable table every mode uses.
#include <cstddef>

#include "gui/app_state.hpp"
#include "gui/element.hpp"

namespace veltora::gui {

// Rows of a check's findings drawn at once; the export takes all of them.
inline constexpr std::size_t kAuditRowLimit = 500;

Element audit_view(const ViewerApp& app);

}  // namespace veltora::gui
