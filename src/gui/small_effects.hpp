#pragma once
// The answers of the effects that read a few small files or write one: the disk facts, the
// language files, config.ini and institutie.ini. Quick on a local disk, they still run off the UI
// thread like the other file effects, so a slow network share never freezes the window. Their
// lanes: disk_lane.hpp, settings_lanes.hpp.
#include "gui/effects.hpp"
#include "gui/messages.hpp"

namespace veltora::gui {

msg::DiskObserved answer_of(const ObserveDisk& effect);
msg::LanguageLoaded answer_of(const LoadLanguage& effect);
msg::PathFieldsApplied answer_of(const ApplyPathFields& effect);
msg::InstitutionSaved answer_of(const SaveInstitution& effect);

}  // namespace veltora::gui
