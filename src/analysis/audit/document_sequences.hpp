#pragma once
// The number check's findings on one year's sequences (per desk and series: numbers used twice, gaps,
// dates running backwards). Made as soon as the pass has read the year's last folder, so that the
// documents of only a few years are held at once.
#include <string>
#include <vector>

#include "analysis/audit/audit_data.hpp"
#include "analysis/audit/audit_report.hpp"

namespace veltora::audit {

// `folders`: every folder labelled `year`, in folder order.
std::vector<AuditFinding> document_sequence_findings(const std::string& year,
                                                     const std::vector<const FolderDigest*>& folders);

}  // namespace veltora::audit
