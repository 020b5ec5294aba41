#pragma once
// The audit's report in the database: its checks, every finding (CNPs written by the export's
// policy) and the summary's yearly figures as control totals beside the export's own.
#include "analysis/audit/audit_report.hpp"
#include "export/cnp_policy.hpp"
#include "export/sqlite_database.hpp"

namespace veltora::database {

SqliteResult<void> write_audit_tables(const audit::AuditReport& report, CnpPolicy cnp_policy, SqliteStatement& checks,
                                      SqliteStatement& findings, SqliteStatement& control_totals);

}  // namespace veltora::database
