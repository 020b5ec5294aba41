/*
 * Turns checks, values and record references into the short Romanian texts of a report, and
 * reduces a report's check statuses to two yes/no answers. Each function reads just its arguments
 * and keeps no state, so they can be called in any order.
 */
#include "analysis/audit/audit_report.hpp"

#include <algorithm>

namespace veltora::audit {

std::string status_text(const AuditCheck& check) {
    switch (check.status) {
        case CheckStatus::Clean: return "în regulă";
        case CheckStatus::Unavailable: return "nu se poate verifica: " + check.unavailable_reason;
        case CheckStatus::Summary:
            return check.findings.size() == 1 ? "1 rând" : std::to_string(check.findings.size()) + " rânduri";
        case CheckStatus::Differences:
            return check.findings.size() == 1 ? "1 abatere" : std::to_string(check.findings.size()) + " abateri";
    }
    // Reached when the status is none of the enumerators; the switch has no default, so the result
    // is then empty text.
    return {};
}

std::string value_text(const AuditValue& value) {
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    if (const auto* amount = std::get_if<Amount>(&value)) return amount->to_string();
    if (const auto* count = std::get_if<std::uint64_t>(&value)) return std::to_string(*count);
    // A value holding std::monostate matches none of the tests and comes out empty, not as a zero.
    return {};
}

std::string places_text(const std::vector<RecordRef>& places) {
    std::string text;
    for (const RecordRef& place : places) {
        if (!text.empty()) text += ", ";
        text += place.file;
        // Tests for the presence of an index, not its value, so record 0 is written as "#0".
        if (place.record) text += "#" + std::to_string(*place.record);
    }
    return text;
}

// A report without checks answers false.
bool any_differences(const AuditReport& report) {
    return std::ranges::any_of(report.checks, [](const AuditCheck& c) { return c.status == CheckStatus::Differences; });
}

bool any_unavailable(const AuditReport& report) {
    return std::ranges::any_of(report.checks, [](const AuditCheck& c) { return c.status == CheckStatus::Unavailable; });
}

}  // namespace veltora::audit
