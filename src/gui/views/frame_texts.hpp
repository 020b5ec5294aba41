#pragma once
// The few frame texts that follow the interface language.
#include <string>
#include <string_view>

#include "gui/app_state.hpp"

namespace veltora::gui {

std::string_view mode_label(ViewMode mode, Language language);
std::string_view language_button_caption(Language language);
std::string_view panel_title(Language language);
std::string_view panel_description(Language language);
std::string footer_status(const ViewerApp& app);
// Why a register of the WOC directory shows no rows: its length and the bound it passed.
std::string refused_file_notice(const OversizedFile& file, Language language);
// Always English: names the product, its architecture, the kind of interface and the access mode.
inline constexpr std::string_view kFooterTagLine =
    "Veltora Legacy Viewer • Master-Detail Drill-Down Architecture • Native Desktop UI • O_RDONLY";

}  // namespace veltora::gui
