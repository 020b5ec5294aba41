/*
 * Does the operator's outputs: the archive database, a table export, a PDF statement and the
 * statement for a print preview. The three writers check the target first, then gather what the
 * output needs, and only then write, so a refused target or a failed read ends the work before the
 * long steps that follow it. Failures come back as texts for the footer, and success as the path
 * that was asked for.
 */
#include "gui/output_work.hpp"

#include <chrono>

#include "analysis/audit/audit_checks.hpp"
#include "encoding/unicode.hpp"
#include "export/csv_writer.hpp"
#include "export/xlsx_writer.hpp"
#include "parsers/record_file.hpp"

namespace veltora::gui {
namespace {

constexpr std::string_view kCancelledMessage = "Export anulat: nu a fost scris niciun fișier.";

// Makes a new string each time, since the error side of OutputOutcome owns its text.
std::string cancelled() { return std::string(kCancelledMessage); }

}  // namespace

OutputOutcome write_archive_database(const ArchiveDatabaseRequest& request, const WorkControl& control) {
    // The dialog confirmed any overwrite; the other rules (legacy places, links) before any reading.
    if (auto checked = export_write_target(request.target, request.places, true); !checked) {
        return std::unexpected(checked.error().message);
    }
    // Only the cancel is handed on, so the audit does not report its progress through the caller's
    // control.
    const audit::AuditReport report =
        audit::run_audit(request.woc_dir, request.archives, WorkControl{.cancel = control.cancel});
    // A report from a cancelled audit must not reach the database.
    if (control.cancelled()) return std::unexpected(cancelled());
    // The request holds the address of the local report, which therefore has to live until
    // write_database_export returns.
    const DatabaseExportRequest database{.woc_dir = request.woc_dir,
                                         .fir_dir = request.fir_dir,
                                         .archives = request.archives,
                                         .cnp_policy = request.cnp_policy,
                                         .audit = &report};
    auto written = write_database_export(request.target, database, request.places, true,
                                         std::chrono::system_clock::now(), control);
    if (control.cancelled()) return std::unexpected(cancelled());
    if (!written) return std::unexpected(written.error().message);
    return request.target;
}

OutputOutcome write_table_export(const TableExportRequest& request, const WorkControl& control) {
    // Before any hashing: a refused target costs nothing.
    if (auto checked = check_statement_target(request.target, request.format, request.places, true); !checked) {
        return std::unexpected(checked.error().message);
    }
    // A copy, because the request is const and the register files found below are added to the
    // list.
    ProvenanceRequest provenance = request.provenance;
    for (const LegacyFileKind& kind : request.woc_registers) {
        // Opened to learn the path under which the register was found. One register that cannot be
        // opened ends the export before anything is hashed.
        auto file = open_record_file(request.provenance.woc_dir, kind);
        if (!file) return std::unexpected(file.error().message());
        provenance.files.push_back(file->path());
    }
    auto collected = collect_provenance(provenance, std::chrono::system_clock::now(), control);
    // The cancel is tested before the result, so the operator reads the cancel text and not an
    // error that the stop itself may have caused.
    if (control.cancelled()) return std::unexpected(cancelled());
    if (!collected) return std::unexpected(collected.error().message());

    // The first check gave only a yes or no; this call yields the resolved target that the writers
    // take.
    auto resolved = export_write_target(request.target, request.places, true);
    if (!resolved) return std::unexpected(resolved.error().message);
    ExportResult<void> written;
    if (request.format == OutputFormat::Csv) {
        // A CSV export is two files, so the provenance file's target must pass the same rules
        // before either is written.
        auto sidecar = export_write_target(provenance_sidecar_path(request.target), request.places, true);
        if (!sidecar) return std::unexpected(sidecar.error().message);
        written = write_csv_export(*resolved, *sidecar, request.table, *collected, request.separator, control);
    } else {
        written = write_xlsx_export(*resolved, request.table, *collected, control);
    }
    if (control.cancelled()) return std::unexpected(cancelled());
    if (!written) return std::unexpected(written.error().message);
    return request.target;
}

OutputOutcome write_statement_pdf(const StatementPdfRequest& request, const StatementPdfRenderer& render,
                                  const WorkControl& control) {
    if (auto checked = check_statement_target(request.target, OutputFormat::Pdf, request.places, true); !checked) {
        return std::unexpected(checked.error().message);
    }
    // Tested before the statement is built, so a missing renderer is reported without hashing any
    // file.
    if (!render) return std::unexpected(std::string(kNoPdfInThisBuild));
    auto statement = build_statement(request.statement, std::chrono::system_clock::now(), control);
    if (control.cancelled()) return std::unexpected(cancelled());
    if (!statement) return std::unexpected(statement.error().message());
    // The control is not passed on: from here a cancel no longer changes what this function
    // returns.
    auto written = write_statement(request.target, OutputFormat::Pdf, *statement, request.places, true, render,
                                   kDefaultCsvSeparator);
    if (!written) return std::unexpected(written.error().message);
    return request.target;
}

LegacyResult<Statement> build_print_statement(const StatementRequest& request, const WorkControl& control) {
    return build_statement(request, std::chrono::system_clock::now(), control);
}

}  // namespace veltora::gui
