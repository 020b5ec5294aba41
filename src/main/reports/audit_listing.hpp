#pragma once
// The audit on the console: per check its title, what it compared, its status and its first
// findings with their total count.
#include <cstddef>
#include <ostream>

#include "analysis/audit/audit_report.hpp"

namespace veltora::console {

inline constexpr std::size_t kAuditFindingsShown = 20;  // per check

void print_audit(std::ostream& out, const audit::AuditReport& report);

// 0 when every check is "în regulă", 2 when any found differences, else 1 (a check could not run).
int audit_exit_status(const audit::AuditReport& report);

}  // namespace veltora::console
