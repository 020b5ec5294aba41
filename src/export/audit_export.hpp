#pragma once
// The audit as files: an XLSX with one sheet per check and "Proveniență", or a folder of CSV files,
// one per check, each with its provenance sidecar. The provenance names every legacy file the
// audit read and, among its filters, each check's status, so --verify works on any of them.
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "analysis/audit/audit_report.hpp"
#include "export/cnp_policy.hpp"
#include "export/export_error.hpp"
#include "export/export_table.hpp"
#include "export/export_target.hpp"
#include "export/provenance.hpp"
#include "export/statement.hpp"
#include "parsers/work_control.hpp"

namespace veltora {

inline constexpr std::string_view kAuditTitle = "Verificări de audit";

// Findings: what, key, expected, found, difference, places. The summary: group, key, its figures, places.
// A cell that is a whole CNP is written by `cnp_policy`.
ExportTable audit_check_table(const audit::AuditCheck& check, CnpPolicy cnp_policy = CnpPolicy::Masked);

// "1 plan.rulaj": the check's number and identifier, a valid sheet name.
std::string audit_sheet_name(std::size_t position, const audit::AuditCheck& check);
// "audit-1-plan.rulaj.csv"
std::string audit_csv_name(std::size_t position, const audit::AuditCheck& check);

// The files read (hashed), the current year, each check's status and the CNP policy as filters.
ProvenanceRequest audit_provenance_request(const audit::AuditReport& report, const std::filesystem::path& woc_dir,
                                           const std::filesystem::path& fir_dir,
                                           CnpPolicy cnp_policy = CnpPolicy::Masked);

// Every target the output would write, checked before any work (a refused target costs no hashing).
ExportResult<void> check_audit_xlsx_target(const std::filesystem::path& target, const LegacyPlaces& places,
                                           bool overwrite);
ExportResult<void> check_audit_csv_folder(const std::filesystem::path& folder, const audit::AuditReport& report,
                                          const LegacyPlaces& places, bool overwrite);

// The audit as a document the statement's PDF drawing lays out: identity lines with each check's
// status, one section per check (its findings, or the summary's rows), the provenance.
Statement audit_document(const audit::AuditReport& report, const Provenance& provenance);

ExportResult<void> write_audit_xlsx(const std::filesystem::path& target, const audit::AuditReport& report,
                                    const Provenance& provenance, const LegacyPlaces& places, bool overwrite,
                                    const WorkControl& control = {}, CnpPolicy cnp_policy = CnpPolicy::Masked);
// The CSV files written, in check order.
ExportResult<std::vector<std::filesystem::path>> write_audit_csv(const std::filesystem::path& folder,
                                                                 const audit::AuditReport& report,
                                                                 const Provenance& provenance,
                                                                 const LegacyPlaces& places, bool overwrite,
                                                                 char separator, const WorkControl& control = {},
                                                                 CnpPolicy cnp_policy = CnpPolicy::Masked);

}  // namespace veltora
