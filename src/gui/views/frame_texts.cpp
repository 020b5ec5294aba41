/*
 * Supplies the texts around the views in Romanian or English. Each function takes the language, or
 * reads it from the state, and picks between two ready texts through english(), so any language
 * other than English gets the Romanian one. The mode labels sit in a table indexed by ViewMode;
 * the footer and the refused file notice fill in figures from their arguments.
 */
#include "gui/views/frame_texts.hpp"

#include <array>

#include <fmt/format.h>

#include "parsers/memory_bounds.hpp"

namespace veltora::gui {
namespace {

// Both languages of a mode sit in one entry, so a mode cannot gain a label in one and lack it in
// the other unnoticed.
struct ModeLabels {
    std::string_view romanian;
    std::string_view english;
};

// Indexed by the numeric value of ViewMode.
constexpr std::array<ModeLabels, 6> kModeLabels{{
    {"Fișă Membru (Master-Detail)", "Member Card (Master-Detail)"},
    {"Trasabilitate Chitanțe Globale", "Global Receipts Trace"},
    {"Fișă de Cont & Căutare Arhive", "Account Sheets & Archives"},
    {"Plan de Conturi & Giranți", "Accounts & Guarantors"},
    {"Șabloane Chitanțe (FIR)", "Receipt Templates (FIR)"},
    {"Verificări", "Checks"},
}};

bool english(Language language) { return language == Language::English; }

}  // namespace

std::string_view mode_label(ViewMode mode, Language language) {
    // at() checks the index: a mode numbered 6 or more throws std::out_of_range instead of reading
    // past the table. A new ViewMode therefore needs its own entry, at the position of its value.
    const ModeLabels& labels = kModeLabels.at(static_cast<std::size_t>(mode));
    return english(language) ? labels.english : labels.romanian;
}

// The language in use comes first.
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

// The member and archive counts describe the whole dataset, the deposits and aids only the card in
// app.member. Both formats take the seven values in the same order, so a change to one sentence
// has to keep that order or be made in both.
std::string footer_status(const ViewerApp& app) {
    const std::size_t members = app.dataset.members.size();
    const std::uint64_t deposits = fund_deposit_count(app.member.card);
    const std::uint64_t aids = aid_count(app.member.card);
    const std::size_t archives = app.dataset.archives.folders.size();
    if (english(app.language)) {
        return fmt::format("Status: {} members | Range: {} - {} | {} deposits | {} grants | {} archives", members,
                           app.member.range_start_text, app.member.range_end_text, deposits, aids, archives);
    }
    return fmt::format("Statut: {} membri | Interval: {} - {} | {} depuneri | {} ajutoare | {} arhive", members,
                       app.member.range_start_text, app.member.range_end_text, deposits, aids, archives);
}

std::string refused_file_notice(const OversizedFile& file, Language language) {
    // Whole-number division drops any fraction: a bound of two and a half mebibytes is shown as 2
    // MiB. The file's own size is given in exact bytes.
    const std::uint64_t bound_mib = file.bound / kMebibyte;
    if (english(language)) {
        return fmt::format("{} was not loaded: it holds {} bytes, over the {} MiB limit for this kind of file.",
                           file.file_name, file.size, bound_mib);
    }
    return fmt::format("{} nu a fost încărcat: are {} octeți, peste limita de {} MiB pentru acest tip de fișier.",
                       file.file_name, file.size, bound_mib);
}

}  // namespace veltora::gui
