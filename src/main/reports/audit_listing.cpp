/*
 * Writes an audit report as numbered plain text and derives the process exit status from the same
 * report. Each check prints its title, what it compares, its status and a capped number of
 * findings; a closing line then counts the checks that differ or could not be made. Nothing is
 * recomputed here: the statuses and findings arrive finished in the report.
 */
#include "main/reports/audit_listing.hpp"

#include <fmt/ostream.h>

#include "encoding/unicode.hpp"

namespace veltora::console {
namespace {

using audit::AuditCheck;
using audit::AuditFinding;
using audit::value_text;

// Kind and key are always printed. Expected, found and difference are variants, and one holding
// monostate has no value, so its label is dropped as well.
std::string finding_line(const AuditFinding& f) {
    std::string line = f.kind + " | " + f.key;
    if (!std::holds_alternative<std::monostate>(f.expected)) line += " | așteptat " + value_text(f.expected);
    if (!std::holds_alternative<std::monostate>(f.found)) line += " | găsit " + value_text(f.found);
    if (!std::holds_alternative<std::monostate>(f.difference)) line += " | diferență " + value_text(f.difference);
    if (!f.places.empty()) line += " | " + audit::places_text(f.places);
    return line;
}

std::string summary_line(const AuditCheck& check, const AuditFinding& row) {
    std::string line = row.kind + " | " + row.key;
    // Figures and captions pair up by position, so an empty figure is skipped without shifting the
    // rest: with the second of three empty, the third still gets the third caption. The loop ends
    // with the shorter list.
    for (std::size_t i = 0; i < row.figures.size() && i < check.figure_captions.size(); ++i) {
        if (std::holds_alternative<std::monostate>(row.figures[i])) continue;
        line += " | " + check.figure_captions[i] + " " + value_text(row.figures[i]);
    }
    return line;
}

}  // namespace

void print_audit(std::ostream& out, const audit::AuditReport& report) {
    fmt::print(out, "Verificări de audit (anul curent: {})\n", report.current_year.empty() ? "-" : report.current_year);
    for (std::size_t i = 0; i < report.checks.size(); ++i) {
        const AuditCheck& check = report.checks[i];
        fmt::print(out, "\n{}. {} [{}]\n", i + 1, check.title, check.id);
        fmt::print(out, "   Compară: {}\n", check.compares);
        fmt::print(out, "   Stare: {}\n", unicode::sanitize_utf8(audit::status_text(check)));
        // Caps the rows per check; when some are held back, a line below gives both counts.
        const std::size_t shown = std::min(check.findings.size(), kAuditFindingsShown);
        for (std::size_t k = 0; k < shown; ++k) {
            const AuditFinding& f = check.findings[k];
            const std::string line =
                check.status == audit::CheckStatus::Summary ? summary_line(check, f) : finding_line(f);
            fmt::print(out, "   - {}\n", unicode::sanitize_utf8(line));
        }
        if (shown < check.findings.size()) {
            fmt::print(out, "   … afișate primele {} din {}\n", shown, check.findings.size());
        }
    }
    std::size_t with_differences = 0, unavailable = 0;
    for (const AuditCheck& check : report.checks) {
        with_differences += check.status == audit::CheckStatus::Differences ? 1 : 0;
        unavailable += check.status == audit::CheckStatus::Unavailable ? 1 : 0;
    }
    // A check that could not be made also rules out the all-clear sentence, even when no
    // differences were found.
    if (with_differences == 0 && unavailable == 0) {
        fmt::print(out, "\nRezultat: toate verificările sunt în regulă.\n");
    } else {
        fmt::print(out, "\nRezultat: {} verificări cu abateri, {} care nu se pot verifica.\n", with_differences,
                   unavailable);
    }
}

// Differences are tested first, so a report with both differences and unavailable checks returns
// 2, not 1.
int audit_exit_status(const audit::AuditReport& report) {
    if (audit::any_differences(report)) return 2;
    if (audit::any_unavailable(report)) return 1;
    return 0;
}

}  // namespace veltora::console
