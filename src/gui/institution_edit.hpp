#pragma once
// Fișier → "Date instituție…": the C.A.R.'s identity shown in a dialog, kept in institutie.ini
// beside config.ini, and named on every statement written after it.
#include <string>

#include "gui/app_state.hpp"
#include "gui/effects.hpp"

namespace veltora::gui {

// The name a statement carries when the operator gave none: the receipt template's, as the
// templates mode shows it.
std::string default_institution_name(const ViewerApp& app);

Effects handle(ViewerApp& app, const msg::InstitutionDialogAsked&);
// Asks for the file to be written (atomically, never in a legacy folder); once it is, the identity
// is kept for the next statements (InstitutionLane's apply, defined beside these).
Effects handle(ViewerApp& app, const msg::InstitutionEdited& m);

}  // namespace veltora::gui
