#include "analysis/audit/audit_checks.hpp"

namespace veltora::audit {

void settle(AuditCheck& check) {
    check.status = check.findings.empty() ? CheckStatus::Clean : CheckStatus::Differences;
}

AuditCheck unavailable(AuditCheck check, std::string reason) {
    check.status = CheckStatus::Unavailable;
    check.unavailable_reason = std::move(reason);
    check.findings.clear();
    return check;
}

AuditReport audit_of(const AuditData& data) {
    AuditReport report;
    report.current_year = data.current_year;
    report.checks = {check_chart_roll_forward(data),       check_control_accounts(data),
                     check_member_funds(data),             check_journal_against_chart(data),
                     check_document_numbers(data),         check_documents_against_journal(data),
                     check_registry_quality(data),         summary_by_key(data)};
    report.files_read = data.files_read;
    report.skipped = data.skipped;
    return report;
}

AuditReport run_audit(const std::filesystem::path& woc_dir, const std::vector<ArchiveFolder>& archives,
                      const WorkControl& control) {
    return audit_of(gather_audit_data(woc_dir, archives, control));
}

}  // namespace veltora::audit
