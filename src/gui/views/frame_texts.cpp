#include "gui/views/frame_texts.hpp"

#include <array>

#include <fmt/format.h>

namespace veltora::gui {
namespace {

struct ModeLabels {
    std::string_view romanian;
    std::string_view english;
};

// Indexed by the numeric value of ViewMode.
constexpr std::array<ModeLabels, 5> kModeLabels{{
    {"Fișă Membru (Master-Detail)", "Member Card (Master-Detail)"},
    {"Trasabilitate Chitanțe Globale", "Global Receipts Trace"},
    {"Fișă de Cont & Căutare Arhive", "Account Sheets & Archives"},
    {"Plan de Conturi & Giranți", "Accounts & Guarantors"},
    {"Șabloane Chitanțe (FIR)", "Receipt Templates (FIR)"},
}};

bool english(Language language) { return language == Language::English; }

}  // namespace

std::string_view mode_label(ViewMode mode, Language language) {
    const ModeLabels& labels = kModeLabels.at(static_cast<std::size_t>(mode));
    return english(language) ? labels.english : labels.romanian;
}

std::string_view language_button_caption(Language language) { return english(language) ? "EN / RO" : "RO / EN"; }

std::string_view panel_title(Language language) {
    return english(language) ? "⚙ Legacy RazaDezi Paths Setup (config.ini)"
                             : "⚙ Configurare Căi Moștenite RazaDezi (config.ini)";
}

std::string_view panel_description(Language language) {
    return english(language)
               ? "Set or adjust paths to legacy RazaDezi WOC (binary archives .WOK) and FIR (receipt XML "
                 "templates).\nSettings are saved to local config.ini and loaded automatically on subsequent "
                 "launches."
               : "Setați sau ajustați căile către directoarele RazaDezi WOC (arhive binare .WOK) și FIR (șabloane "
                 "XML chitanțe).\nSetările sunt persistate în fișierul local config.ini și reîncărcate automat la "
                 "următoarele lansări.";
}

std::string footer_status(const ViewerApp& app) {
    const std::size_t members = app.members.size();
    const std::size_t deposits = app.member_card.fund_deposits.size();
    const std::size_t aids = app.member_card.aids.size();
    const std::size_t archives = app.archives.folders.size();
    if (english(app.language)) {
        return fmt::format("Status: {} members | Range: {} - {} | {} deposits | {} grants | {} archives", members,
                           app.range_start_text, app.range_end_text, deposits, aids, archives);
    }
    return fmt::format("Statut: {} membri | Interval: {} - {} | {} depuneri | {} ajutoare | {} arhive", members,
                       app.range_start_text, app.range_end_text, deposits, aids, archives);
}

}  // namespace veltora::gui
