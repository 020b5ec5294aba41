/*
 * Runs the audit once and gives the same report to the console and, when asked, to a PDF, a
 * workbook or a folder of CSV files. What can be refused from the options alone is refused before
 * the audit starts. The report is printed before the output is written, so a failed write still
 * leaves the findings on the console. The audit's own status is returned when nothing had to be
 * written or the writing succeeded; other endings go through fail.
 */
#include "main/audit_command.hpp"

#include <chrono>
#include <ostream>

#include <fmt/ostream.h>

#include "analysis/audit/audit_checks.hpp"
#include "config/viewer_config.hpp"
#include "encoding/unicode.hpp"
#include "export/audit_export.hpp"
#include "export/statement_output.hpp"
#include "main/cnp_option.hpp"
#include "main/command_failure.hpp"
#include "main/reports/audit_listing.hpp"
#include "main/reports/skipped_warnings.hpp"

namespace veltora::console {
namespace {

namespace fs = std::filesystem;

// What --out and --format ask for: none (console only), a PDF, a workbook, or a folder of CSV files.
enum class AuditOutput { Console, Pdf, Xlsx, CsvFolder };

}  // namespace

int run_audit_command(const ConsoleState& state, const LaunchOptions& options, std::ostream& out, std::ostream& err) {
    const auto chosen = chosen_cnp_policy(options);
    if (!chosen) return fail(err, chosen.error());
    const CnpPolicy cnp_policy = cnp_policy_for(CnpOutput::AuditOutput, *chosen);
    AuditOutput output = AuditOutput::Console;
    // The archives are looked up once; the target checks, the audit and the writers all work from
    // this same list.
    const LegacyPlaces places{state.config, discover_woc_archives(state.woc_dir)};
    if (options.out) {
        // A given --format outranks the extension: "--out raport.xlsx --format csv" asks for a
        // folder named raport.xlsx. An unknown --format is refused without trying the extension.
        const auto named = options.format ? format_named(*options.format) : format_of_extension(*options.out);
        if (!named) return fail(err, "ieșirea auditului: --out FIȘIER.xlsx sau --out DOSAR --format csv");
        output = *named == OutputFormat::Pdf    ? AuditOutput::Pdf
                 : *named == OutputFormat::Xlsx ? AuditOutput::Xlsx
                                                : AuditOutput::CsvFolder;
        if (output == AuditOutput::Pdf && !state.render_pdf) return fail(err, kNoPdfInThisBuild);
        // A PDF passes the workbook's target check too, as both are single files.
        if (output != AuditOutput::CsvFolder) {
            if (auto checked = check_audit_xlsx_target(*options.out, places, options.force); !checked) {
                return fail(err, checked.error().message);
            }
        } else if (std::error_code ec; !fs::is_directory(*options.out, ec)) {
            // The error_code form of is_directory returns false instead of throwing, so a path
            // that cannot be examined ends here as well.
            return fail(err,
                        fmt::format("dosarul de ieșire nu există: {}", unicode::sanitize_utf8(options.out->string())));
        }
    }

    const audit::AuditReport report = audit::run_audit(state.woc_dir, places.archives);
    write_skipped_warnings(err, report.skipped);
    print_audit(out, report);
    // Taken before any writing and returned unchanged after it, so a written file does not hide
    // differences found.
    const int status = audit_exit_status(report);
    if (output == AuditOutput::Console) return status;

    if (output == AuditOutput::CsvFolder) {
        // This check needs the report, so unlike the checks above it has to wait for the audit.
        if (auto checked = check_audit_csv_folder(*options.out, report, places, options.force); !checked) {
            return fail(err, checked.error().message);
        }
    }
    auto provenance =
        collect_provenance(audit_provenance_request(report, state.woc_dir, resolve_fir_dir(state.config), cnp_policy),
                           std::chrono::system_clock::now());
    if (!provenance) return fail(err, provenance.error().message());
    if (output == AuditOutput::Pdf) {
        const Statement document = audit_document(report, *provenance);
        if (auto written = write_statement(*options.out, OutputFormat::Pdf, document, places, options.force,
                                           state.render_pdf, options.csv_separator);
            !written) {
            return fail(err, written.error().message);
        }
        fmt::print(out, "Audit scris: {}\n", unicode::sanitize_utf8(options.out->string()));
        return status;
    }
    if (output == AuditOutput::Xlsx) {
        if (auto written = write_audit_xlsx(*options.out, report, *provenance, places, options.force, {}, cnp_policy);
            !written) {
            return fail(err, written.error().message);
        }
        fmt::print(out, "Audit scris: {}\n", unicode::sanitize_utf8(options.out->string()));
        return status;
    }
    // Only CsvFolder reaches this point, the other outputs having returned; a new AuditOutput
    // value without its own branch would be written as CSV.
    auto written = write_audit_csv(*options.out, report, *provenance, places, options.force, options.csv_separator, {},
                                   cnp_policy);
    if (!written) return fail(err, written.error().message);
    fmt::print(out, "Audit scris: {} fișiere CSV în {}\n", written->size(),
               unicode::sanitize_utf8(options.out->string()));
    return status;
}

}  // namespace veltora::console
