/*
 * Copies a finished audit report into rows through three insert statements the caller has
 * prepared: one row per check, one per finding, and control totals drawn from the findings of
 * summary checks. write_audit_tables walks the report in its own order and hands back the first
 * failed row as the error. Finding values pass through small converters that give a text form and,
 * for amounts, a number in bani. No transaction is opened here, so rows written before a failure
 * are the caller's to discard.
 */
#include "export/database_audit.hpp"

#include "export/database_rows.hpp"

namespace veltora::database {
namespace {

// How the summary names its rows (analysis/audit/check_summary.cpp).
constexpr std::string_view kYearTotalKind = "an: totalul balanței";
constexpr std::string_view kYearAccountKind = "an și cont";
constexpr std::string_view kKeySeparator = " · ";
constexpr std::string_view kNoAccount = "(fără cont)";

std::string_view status_name(audit::CheckStatus status) {
    switch (status) {
        case audit::CheckStatus::Clean: return "clean";
        case audit::CheckStatus::Differences: return "differences";
        case audit::CheckStatus::Unavailable: return "unavailable";
        case audit::CheckStatus::Summary: return "summary";
    }
    return "clean";
}

// A missing value gives nullopt, not empty text; a present one goes through the CNP policy
// whatever its type.
std::optional<std::string> text_of(const audit::AuditValue& value, CnpPolicy policy) {
    if (std::holds_alternative<std::monostate>(value)) return std::nullopt;
    return cnp_field_as_written(audit::value_text(value), policy);
}

// Only amounts have a figure in bani; counts and texts give nullopt and appear in the text columns
// alone.
std::optional<std::int64_t> bani_of(const audit::AuditValue& value) {
    if (const auto* amount = std::get_if<Amount>(&value)) return amount_bani(*amount);
    return std::nullopt;
}

std::uint64_t count_of(const audit::AuditValue& value) {
    const auto* count = std::get_if<std::uint64_t>(&value);
    return count != nullptr ? *count : 0;
}

std::string joined(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& part : parts) {
        if (!text.empty()) text += " | ";
        text += part;
    }
    return text;
}

// The summary's year and year-and-account rows: number of lines, debit, credit.
SqliteResult<void> summary_totals(const audit::AuditFinding& row, SqliteStatement& control_totals) {
    const bool year_total = row.kind == kYearTotalKind;
    // Findings of other kinds, or with fewer than three figures, are passed over without error,
    // since figures 0, 1 and 2 are read below.
    if ((!year_total && row.kind != kYearAccountKind) || row.figures.size() < 3) return {};
    std::string year = row.key;
    std::optional<std::string> account;
    if (!year_total) {
        // A key "2019 · 401" splits into year "2019" and account "401". size() counts bytes: the
        // dot takes two in UTF-8, so the symbol starts 4 bytes after the separator's position.
        const std::size_t at = row.key.find(kKeySeparator);
        if (at == std::string::npos) return {};
        year = row.key.substr(0, at);
        std::string symbol = row.key.substr(at + kKeySeparator.size());
        // The year total keeps nullopt as its account, while lines without an account get an empty
        // text, so the two can be told apart.
        account = symbol == kNoAccount ? std::string() : symbol;
    }
    RowWriter total(control_totals);
    total.text("audit")
        .text(year_total ? "year" : "year_account")
        .text("journal_lines")
        .null()
        .text(year)
        .text(account);
    total.integer(static_cast<std::int64_t>(count_of(row.figures[0]))).integer(bani_of(row.figures[1]));
    total.integer(bani_of(row.figures[2]));
    return total.finish();
}

}  // namespace

SqliteResult<void> write_audit_tables(const audit::AuditReport& report, CnpPolicy cnp_policy, SqliteStatement& checks,
                                      SqliteStatement& findings, SqliteStatement& control_totals) {
    for (std::size_t c = 0; c < report.checks.size(); ++c) {
        const audit::AuditCheck& check = report.checks[c];
        // Checks are numbered from 1, their findings from 0; each finding row repeats its check's
        // position as the link between the two tables.
        const auto position = static_cast<std::int64_t>(c + 1);
        RowWriter row(checks);
        row.integer(position).text(check.id).text(check.title).text(check.compares).text(status_name(check.status));
        row.text(audit::status_text(check)).text(joined(check.figure_captions));
        if (auto done = row.finish(); !done) return done;
        for (std::size_t f = 0; f < check.findings.size(); ++f) {
            const audit::AuditFinding& finding = check.findings[f];
            std::vector<std::string> figures;
            for (const audit::AuditValue& figure : finding.figures) {
                figures.push_back(text_of(figure, cnp_policy).value_or(""));
            }
            RowWriter line(findings);
            line.integer(position).integer(static_cast<std::int64_t>(f)).text(finding.kind);
            line.text(cnp_field_as_written(finding.key, cnp_policy));
            line.text(text_of(finding.expected, cnp_policy)).text(text_of(finding.found, cnp_policy));
            line.text(text_of(finding.difference, cnp_policy));
            line.integer(bani_of(finding.expected))
                .integer(bani_of(finding.found))
                .integer(bani_of(finding.difference));
            line.text(joined(figures)).text(audit::places_text(finding.places));
            if (auto done = line.finish(); !done) return done;
            if (check.status == audit::CheckStatus::Summary) {
                if (auto done = summary_totals(finding, control_totals); !done) return done;
            }
        }
    }
    return {};
}

}  // namespace veltora::database
