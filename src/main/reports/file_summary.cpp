/*
 * Prints one line for each of four legacy registers and then one for the FIR receipt template. A
 * table pairs each register with its two possible texts, and one loop picks between them by
 * whether the file exists in the WOC directory. A missing register is only reported, while one
 * that exists but can't be opened ends the listing with its error.
 */
#include "main/reports/file_summary.hpp"

#include <array>
#include <string_view>

#include <fmt/format.h>

#include "config/viewer_config.hpp"
#include "parsers/fir/receipt_template.hpp"
#include "parsers/legacy_files.hpp"
#include "parsers/record_file.hpp"
#include "platform/utf8_path.hpp"

namespace veltora::console {
namespace {

struct SummaryEntry {
    LegacyFileKind kind;
    std::string_view present_line;  // {} = record count
    std::string_view missing_line;  // {} = WOC directory (used by BAZA.WOK only)
};

// The order here is the order printed. Texts are padded by hand so the colons line up.
constexpr std::array<SummaryEntry, 4> kEntries{{
    {kMembersFile, "  [✓] BAZA.WOK      : {} membri înregistrați", "  [-] BAZA.WOK      : Lipsă în {}"},
    {kLoansFile, "  [✓] IMPRUMUT.WOK  : {} blocuri de credit alocate", "  [-] IMPRUMUT.WOK  : Lipsă"},
    {kAccountsFile, "  [✓] CONTURI.WOK   : {} conturi contabile", "  [-] CONTURI.WOK   : Lipsă"},
    {kGuarantorsFile, "  [✓] GIRANT.WOK    : {} giranți înregistrați", "  [-] GIRANT.WOK    : Lipsă"},
}};

}  // namespace

LegacyResult<void> print_file_summary(std::ostream& out, const ConsoleState& state) {
    out << '\n' << "--- SUMAR FIȘIERE MOȘTENITE ---" << '\n';
    for (const SummaryEntry& entry : kEntries) {
        if (!path_exists(state.woc_dir / entry.kind.name)) {
            // The texts come from the table at run time, hence fmt::runtime. The directory is
            // passed for every register; fmt ignores an argument the text has no {} for.
            out << fmt::format(fmt::runtime(entry.missing_line), platform::utf8_from_path(state.woc_dir)) << '\n';
            continue;
        }
        auto file = open_record_file(state.woc_dir, entry.kind);
        // Lines already printed stay on the output when this returns.
        if (!file) return std::unexpected(file.error());
        out << fmt::format(fmt::runtime(entry.present_line), file->record_count()) << '\n';
    }

    const std::filesystem::path fir_dir = resolve_fir_dir(state.config);
    if (const auto receipt_template = load_receipt_template(fir_dir)) {
        out << fmt::format("  [✓] FIR/chitanta  : Șablon XML valid ({} elemente layout)",
                           receipt_template->fields.size())
            << '\n';
    } else if (path_exists(fir_dir)) {
        // No template was loaded but the directory exists, so the two causes get different
        // messages.
        out << fmt::format("  [-] FIR/chitanta  : Lipsă chitanta.xml în {}", platform::utf8_from_path(fir_dir)) << '\n';
    } else {
        out << fmt::format("  [-] Director FIR  : Directorul configurat nu există: {}",
                           platform::utf8_from_path(fir_dir))
            << '\n';
    }
    out << std::string(31, '-') << '\n' << '\n';
    return {};
}

}  // namespace veltora::console
