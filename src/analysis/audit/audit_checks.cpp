/*
 * Runs the eight checks over data that has already been gathered and collects their results in one
 * report. run_audit does the reading and audit_of the checking, so the checks themselves share one
 * read-only AuditData and can run at the same time.
 */
#include "analysis/audit/audit_checks.hpp"

#include <array>

#include "analysis/folder_scan.hpp"

namespace veltora::audit {

void settle(AuditCheck& check) {
    check.status = check.findings.empty() ? CheckStatus::Clean : CheckStatus::Differences;
}

AuditCheck unavailable(AuditCheck check, std::string reason) {
    check.status = CheckStatus::Unavailable;
    check.unavailable_reason = std::move(reason);
    // Findings collected before the check gave up are dropped, so an unavailable check shows its
    // reason alone.
    check.findings.clear();
    return check;
}

AuditReport audit_of(const AuditData& data) {
    AuditReport report;
    report.current_year = data.current_year;
    // Pure functions of the data, so they run side by side on the folder workers; moved into the
    // report in their order.
    constexpr std::array checks = {check_chart_roll_forward,    check_control_accounts, check_member_funds,
                                   check_journal_against_chart, check_document_numbers, check_documents_against_journal,
                                   check_registry_quality,      summary_by_key};
    report.checks.reserve(checks.size());
    // The merge step gets the results by position in `checks`, so reordering that array reorders
    // the report.
    scan_folders_in_order<AuditCheck>(
        checks.size(), audit_threads(), {}, [&](std::size_t i) { return checks[i](data); },
        [&](std::size_t, AuditCheck&& check) {
            report.checks.push_back(std::move(check));
            return true;
        });
    report.files_read = data.files_read;
    report.skipped = data.skipped;
    return report;
}

AuditReport run_audit(const std::filesystem::path& woc_dir, const std::vector<ArchiveFolder>& archives,
                      const WorkControl& control) {
    return audit_of(gather_audit_data(woc_dir, archives, control));
}

}  // namespace veltora::audit
