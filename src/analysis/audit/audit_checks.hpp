#pragma once
// The eight audit checks, each a pure function of the gathered data, and the whole audit.
#include <filesystem>
#include <vector>

#include "analysis/audit/audit_data.hpp"
#include "analysis/audit/audit_report.hpp"
#include "parsers/archive_discovery.hpp"
#include "parsers/work_control.hpp"

namespace veltora::audit {

AuditCheck check_chart_roll_forward(const AuditData& data);         // 1 plan.rulaj
AuditCheck check_control_accounts(const AuditData& data);           // 2 control.subregistre
AuditCheck check_member_funds(const AuditData& data);               // 3 membri.fond
AuditCheck check_journal_against_chart(const AuditData& data);      // 4 jurnal.plan
AuditCheck check_document_numbers(const AuditData& data);           // 5 documente.numere
AuditCheck check_documents_against_journal(const AuditData& data);  // 6 documente.jurnal
AuditCheck check_registry_quality(const AuditData& data);           // 7 registre.calitate
AuditCheck summary_by_key(const AuditData& data);                   // 8 rezumat

// Every check over `data`, in their order.
AuditReport audit_of(const AuditData& data);

// One pass over the archive, then every check.
AuditReport run_audit(const std::filesystem::path& woc_dir, const std::vector<ArchiveFolder>& archives,
                      const WorkControl& control = {});

// Finishes a check: Differences when it found anything, else Clean.
void settle(AuditCheck& check);

// A check that could not look at anything.
AuditCheck unavailable(AuditCheck check, std::string reason);

}  // namespace veltora::audit
