#pragma once
// The work on the viewer's own settings files, run off the UI thread for the effects
// ApplyPathFields and SaveInstitution (small_effects.hpp).
#include <expected>

#include "config/viewer_config.hpp"
#include "gui/settings_work.hpp"

namespace veltora::gui {

// Writes config.ini when asked and checks the folders; a write that fails, or folders not found,
// adopt nothing (a written config.ini stays written).
PathFieldsOutcome apply_path_fields(const PathFieldsRequest& request);

std::expected<void, SaveError> save_institution_file(const InstitutionSaveRequest& request);

}  // namespace veltora::gui
