/*
 * Turns an audit report into a workbook, a folder of CSV files or a printable document. All three
 * draw their rows from audit_check_table, which makes one table per check, and all number the
 * checks by their place in report.checks, so the order of that list must not change between calls.
 * The provenance request is built from the same report and uses the sheet names as keys. The check
 * functions test the targets without writing, and the write functions resolve them again for
 * themselves.
 */
#include "export/audit_export.hpp"

#include "export/csv_writer.hpp"
#include "export/xlsx_writer.hpp"

namespace veltora {
namespace fs = std::filesystem;
using audit::AuditCheck;
using audit::AuditValue;

namespace {

// The policy alters a text only when the whole of it is 13 digits; amounts and counts keep their
// type, so the writers still see numbers. A value that is none of the three becomes an empty cell.
ExportCell cell_of(const AuditValue& value, CnpPolicy cnp_policy) {
    if (const auto* text = std::get_if<std::string>(&value)) return cnp_field_as_written(*text, cnp_policy);
    if (const auto* amount = std::get_if<Amount>(&value)) return *amount;
    if (const auto* count = std::get_if<std::uint64_t>(&value)) return *count;
    return std::monostate{};
}

}  // namespace

// Each finding gives exactly one row, in the report's order. Only the key and value cells go
// through the CNP policy; the kind and the places are written as they stand.
ExportTable audit_check_table(const AuditCheck& check, CnpPolicy cnp_policy) {
    ExportTable table;
    // A summary has as many columns as its figures need: group and key, the figure captions, then
    // the files. With three figure captions that makes six columns.
    if (check.status == audit::CheckStatus::Summary) {
        table.captions = {"Grup", "Cheie"};
        table.captions.insert(table.captions.end(), check.figure_captions.begin(), check.figure_captions.end());
        table.captions.push_back("Fișiere");
        for (const auto& row : check.findings) {
            std::vector<ExportCell> cells{row.kind, cnp_field_as_written(row.key, cnp_policy)};
            for (std::size_t i = 0; i < check.figure_captions.size(); ++i) {
                // The captions set the width: a row with two figures under three captions gets an
                // empty third cell, which keeps the places under their own caption, and figures
                // beyond the captions are left out.
                cells.push_back(i < row.figures.size() ? cell_of(row.figures[i], cnp_policy) : ExportCell{});
            }
            cells.push_back(audit::places_text(row.places));
            table.rows.push_back(std::move(cells));
        }
        return table;
    }
    table.captions = {"Constatare", "Cheie", "Așteptat", "Găsit", "Diferență", "Fișiere și înregistrări"};
    for (const auto& f : check.findings) {
        table.rows.push_back({f.kind, cnp_field_as_written(f.key, cnp_policy), cell_of(f.expected, cnp_policy),
                              cell_of(f.found, cnp_policy), cell_of(f.difference, cnp_policy),
                              audit::places_text(f.places)});
    }
    return table;
}

// The position counts from zero and the name from one. The workbook and the provenance request
// both call this, so a filter or record count can be matched to its sheet.
std::string audit_sheet_name(std::size_t position, const AuditCheck& check) {
    return std::to_string(position + 1) + " " + check.id;
}

// The number keeps the names distinct even if two checks share an identifier. The check and the
// write of a CSV folder both take their names from here, so they look at the same files.
std::string audit_csv_name(std::size_t position, const AuditCheck& check) {
    return "audit-" + std::to_string(position + 1) + "-" + check.id + ".csv";
}

// Filters are added in a fixed order: the report title, the CNP policy, then one line per check.
// Pass the same policy as to the write function, because the line states what it is given here and
// not what was written.
ProvenanceRequest audit_provenance_request(const audit::AuditReport& report, const fs::path& woc_dir,
                                           const fs::path& fir_dir, CnpPolicy cnp_policy) {
    ProvenanceRequest request{.woc_dir = woc_dir,
                              .fir_dir = fir_dir,
                              .archive_root = archive_root_for(woc_dir),
                              .period = "toată perioada; anul curent " + report.current_year,
                              .files = report.files_read};
    request.filters.emplace_back("Raport", std::string(kAuditTitle));
    request.filters.emplace_back(std::string(kCnpPolicyCaption), cnp_policy_text(cnp_policy));
    for (std::size_t i = 0; i < report.checks.size(); ++i) {
        const AuditCheck& check = report.checks[i];
        request.filters.emplace_back(audit_sheet_name(i, check), check.title + ": " + audit::status_text(check));
    }
    // The count is the number of findings, which equals the rows audit_check_table makes for the
    // check, caption row excluded.
    for (std::size_t i = 0; i < report.checks.size(); ++i) {
        request.record_counts.emplace_back(audit_sheet_name(i, report.checks[i]), report.checks[i].findings.size());
    }
    return request;
}

// The statuses appear twice, first as a list among the identity lines and then in the title of
// each section, both with the same number.
Statement audit_document(const audit::AuditReport& report, const Provenance& provenance) {
    Statement document{.title = std::string(kAuditTitle), .about_member = false, .signatures = false};
    // A report without a current year shows "-" in its place.
    document.period = "toată perioada; anul curent " + (report.current_year.empty() ? "-" : report.current_year);
    document.identity.emplace_back("Rădăcina arhivei", provenance.archive_root.generic_string());
    for (std::size_t i = 0; i < report.checks.size(); ++i) {
        const AuditCheck& check = report.checks[i];
        document.identity.emplace_back(std::to_string(i + 1) + ". " + check.title, audit::status_text(check));
    }
    for (std::size_t i = 0; i < report.checks.size(); ++i) {
        const AuditCheck& check = report.checks[i];
        StatementSection section{
            .title = std::to_string(i + 1) + ". " + check.title + " — " + audit::status_text(check),
            .table = audit_check_table(check)};
        document.sections.push_back(std::move(section));
    }
    document.provenance = provenance;
    return document;
}

// The resolved path is dropped here; only the refusal matters, and write_audit_xlsx resolves the
// target anew.
ExportResult<void> check_audit_xlsx_target(const fs::path& target, const LegacyPlaces& places, bool overwrite) {
    if (auto checked = export_write_target(target, places, overwrite); !checked)
        return std::unexpected(checked.error());
    return {};
}

// Stops at the first refused path and returns its error. Both the CSV and its sidecar are tested
// for every check, since a refusal of either would otherwise come only after earlier pairs had
// been written.
ExportResult<void> check_audit_csv_folder(const fs::path& folder, const audit::AuditReport& report,
                                          const LegacyPlaces& places, bool overwrite) {
    for (std::size_t i = 0; i < report.checks.size(); ++i) {
        const fs::path csv = folder / audit_csv_name(i, report.checks[i]);
        if (auto checked = export_write_target(csv, places, overwrite); !checked)
            return std::unexpected(checked.error());
        if (auto checked = export_write_target(provenance_sidecar_path(csv), places, overwrite); !checked) {
            return std::unexpected(checked.error());
        }
    }
    return {};
}

ExportResult<void> write_audit_xlsx(const fs::path& target, const audit::AuditReport& report,
                                    const Provenance& provenance, const LegacyPlaces& places, bool overwrite,
                                    const WorkControl& control, CnpPolicy cnp_policy) {
    // Resolved before any table is built, so a refused target costs no work.
    auto resolved = export_write_target(target, places, overwrite);
    if (!resolved) return std::unexpected(resolved.error());
    std::vector<ExportTable> tables;
    tables.reserve(report.checks.size());
    for (const AuditCheck& check : report.checks) tables.push_back(audit_check_table(check, cnp_policy));
    // The sheets hold pointers into `tables`, so they are made only once that vector is complete,
    // and it must neither grow nor go away before the workbook is written.
    std::vector<NamedExportTable> sheets;
    for (std::size_t i = 0; i < tables.size(); ++i)
        sheets.push_back({audit_sheet_name(i, report.checks[i]), &tables[i]});
    return write_xlsx_workbook(*resolved, sheets, provenance, control);
}

// Writes one CSV and sidecar pair per check and stops at the first error. Pairs finished before it
// are not removed here, and the caller then gets the error instead of the list.
ExportResult<std::vector<fs::path>> write_audit_csv(const fs::path& folder, const audit::AuditReport& report,
                                                    const Provenance& provenance, const LegacyPlaces& places,
                                                    bool overwrite, char separator, const WorkControl& control,
                                                    CnpPolicy cnp_policy) {
    std::vector<fs::path> written;
    for (std::size_t i = 0; i < report.checks.size(); ++i) {
        const fs::path csv = folder / audit_csv_name(i, report.checks[i]);
        auto target = export_write_target(csv, places, overwrite);
        if (!target) return std::unexpected(target.error());
        // Both targets are resolved before either is written, so a refused sidecar leaves no CSV
        // without its provenance.
        auto sidecar = export_write_target(provenance_sidecar_path(csv), places, overwrite);
        if (!sidecar) return std::unexpected(sidecar.error());
        if (auto done = write_csv_export(*target, *sidecar, audit_check_table(report.checks[i], cnp_policy), provenance,
                                         separator, control);
            !done) {
            return std::unexpected(done.error());
        }
        // The list holds the CSV path as built from the folder, not the resolved target, and
        // leaves the sidecars out.
        written.push_back(csv);
    }
    return written;
}

}  // namespace veltora
