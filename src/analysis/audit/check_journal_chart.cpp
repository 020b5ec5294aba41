// 4. The current year's journal against the chart's turnovers.
#include <map>

#include "analysis/audit/account_tree.hpp"
#include "analysis/audit/audit_checks.hpp"

namespace veltora::audit {

// Works in three steps: lines lacking an account, chart turnovers against the journal, then
// journal accounts the chart does not cover. The last two share totals gathered from the current
// year's folders.
AuditCheck check_journal_against_chart(const AuditData& data) {
    AuditCheck check{.id = "jurnal.plan",
                     .title = "Jurnalul față de planul de conturi",
                     .compares =
                         "Pentru fiecare cont din plan: totalul debit și totalul credit al liniilor de jurnal "
                         "ale anului curent (contul și analiticele lui) față de rulajele din CONTURI.WOK; "
                         "conturile din jurnal care lipsesc din plan; liniile fără cont debitor sau creditor "
                         "din toți anii. Balanța de verificare pe ani, din jurnal, este în rezumat."};
    // Needs the journals alone, so it comes before the chart is asked for and takes in the folders
    // of every year.
    for (const FolderDigest& folder : data.folders) {
        for (const LineEntry& line : folder.lines_without_account) {
            // A line with both accounts empty is named as lacking the debit one. The difference
            // carries the amount of the line.
            check.findings.push_back({.kind = "linie fără cont",
                                      .key = folder.year + " · nr. " + line.document_number,
                                      .places = {{folder.journal_file, line.record}},
                                      .found = line.debit_account.empty() ? std::string("fără cont debitor")
                                                                          : std::string("fără cont creditor"),
                                      .difference = line.amount});
        }
    }
    const auto& chart = data.registers.accounts;
    if (!chart.available) return unavailable(std::move(check), chart.problem);
    // Keyed by the symbol as written on the lines, so an account and its analytics stay apart
    // until the comparison gathers them.
    std::map<std::string, AccountTotals> year_totals;
    std::vector<RecordRef> journals;
    for (const FolderDigest& folder : data.folders) {
        if (!in_current_year(folder, data.current_year) || folder.journal_file.empty()) continue;
        // Kept for the findings: a yearly total comes from all of these files together, so none of
        // them can be singled out as the source of a difference.
        journals.push_back({folder.journal_file, std::nullopt});
        for (const auto& [account, totals] : folder.accounts) {
            auto& sum = year_totals[account];
            sum.debit += totals.debit;
            sum.credit += totals.credit;
            sum.lines += totals.lines;
        }
    }
    // Without a journal every sum would be zero, and each account with a turnover would be
    // reported as differing.
    if (journals.empty())
        return unavailable(std::move(check), "niciun jurnal (ARHCONT.WOK) al anului " + data.current_year);
    const std::string year = " · " + data.current_year;
    for (const AccountRecord& account : chart.records) {
        Amount debit, credit;
        for (const auto& [symbol, totals] : year_totals) {
            // Takes in the account's own symbol and those below it. An amount posted to an
            // analytic account therefore counts again for each charted account above it, as the
            // chart's synthetic turnovers are expected to include it.
            if (!covers(account.code, symbol)) continue;
            debit += totals.debit;
            credit += totals.credit;
        }
        const auto compare = [&](const char* kind, const Amount& journal, const Amount& chart_figure) {
            if (journal == chart_figure) return;
            // The journal is the expected side: 500 in the journal against 480 in the chart gives
            // -20.
            AuditFinding finding{.kind = kind,
                                 .key = account.code + year,
                                 .places = {{chart.file, account.record_index}},
                                 .expected = journal,
                                 .found = chart_figure,
                                 .difference = chart_figure - journal};
            finding.places.insert(finding.places.end(), journals.begin(), journals.end());
            check.findings.push_back(std::move(finding));
        };
        compare("rulaj debitor", debit, account.turnover_debit);
        compare("rulaj creditor", credit, account.turnover_credit);
    }
    for (const auto& [symbol, totals] : year_totals) {
        if (symbol.empty()) continue;  // said above, line by line
        bool charted = false;
        // Being covered by a charted account is enough; the symbol need not have a record of its
        // own. A posting to an uncharted analytic passes here when its synthetic account is in the
        // chart.
        for (const AccountRecord& account : chart.records) charted = charted || covers(account.code, symbol);
        if (charted) continue;
        // The difference is a count of lines, not money; both totals are in the found text because
        // there is no chart figure to subtract from.
        AuditFinding finding{.kind = "cont din jurnal absent din plan",
                             .key = symbol + year,
                             .found = "debit " + totals.debit.to_string() + ", credit " + totals.credit.to_string(),
                             .difference = totals.lines};
        finding.places = journals;
        check.findings.push_back(std::move(finding));
    }
    settle(check);
    return check;
}

}  // namespace veltora::audit
