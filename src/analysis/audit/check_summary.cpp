// 8. The auditor's first look: counts and totals by year and account, by member, by desk and year.
#include <fmt/format.h>
#include <map>

#include "analysis/audit/audit_checks.hpp"

namespace veltora::audit {

// Works in three steps: add up by key across the folders, count the rows to reserve room, then
// emit accounts by year, members and desks. The status is set to Summary from the start, and
// settle is not called.
AuditCheck summary_by_key(const AuditData& data) {
    AuditCheck check{.id = "rezumat",
                     .title = "Rezumat pe chei",
                     .compares =
                         "Nu este o verificare: pe an și cont, numărul liniilor de jurnal, totalul debit, "
                         "totalul credit și soldul debitor (balanța de verificare din jurnal, cu totalurile "
                         "anului); pe membru, depunerile la fond, ajutoarele, încasările și plățile din toți "
                         "anii; pe casă și an, numărul documentelor.",
                     .status = CheckStatus::Summary,
                     .figure_captions = {"Număr", "Debit / Depuneri", "Credit / Ajutoare", "Sold / Încasat", "Plătit"}};
    struct YearAccount {
        AccountTotals totals;
        std::vector<RecordRef> journals;
    };
    // Ordered maps decide the order of the report: years ascend, and accounts ascend within a
    // year, both compared as text.
    std::map<std::string, std::map<std::string, YearAccount>> by_year;  // year -> account
    std::map<std::string, std::pair<AccountTotals, std::vector<RecordRef>>> year_totals;
    std::map<std::pair<std::string, std::uint8_t>, std::pair<std::uint64_t, std::vector<RecordRef>>> desks;
    const auto& members = data.registers.members.records;
    const std::vector<MemberSums>& member_sums = data.member_totals;
    for (const FolderDigest& folder : data.folders) {
        if (!folder.journal_file.empty()) {
            year_totals[folder.year].second.push_back({folder.journal_file, std::nullopt});
            // The year's line count comes from the folder's own count, while its debit and credit
            // are added up from the accounts below. It is therefore not computed as the sum of the
            // account rows' counts.
            year_totals[folder.year].first.lines += folder.lines;
        }
        for (const auto& [account, totals] : folder.accounts) {
            YearAccount& row = by_year[folder.year][account];
            row.totals.debit += totals.debit;
            row.totals.credit += totals.credit;
            row.totals.lines += totals.lines;
            row.journals.push_back({folder.journal_file, std::nullopt});
            year_totals[folder.year].first.debit += totals.debit;
            year_totals[folder.year].first.credit += totals.credit;
        }
        // Folders with the same year label add into the same desk entry, so a desk's count covers
        // the whole year.
        for (const auto& [code, count] : folder.documents_per_desk) {
            auto& desk = desks[{folder.year, code}];
            // A documents file is cited once when consecutive folders of a desk share it. The test
            // for zero comes first because back() must not be called on an empty list; a nonzero
            // count means a place has already been stored.
            if (desk.first == 0 || desk.second.back().file != folder.documents_file) {
                desk.second.push_back({folder.documents_file, std::nullopt});
            }
            desk.first += count;
        }
    }
    std::size_t rows = desks.size();
    // The extra 1 is the year's total row. Two years with 3 and 4 accounts, 5 members with lines
    // and 2 desks need 2 + 4 + 5 + 5 = 16 rows. The conditions must match those of the loops that
    // emit the rows.
    for (const auto& [year, accounts] : by_year) rows += accounts.size() + 1;
    for (std::size_t i = 0; i < members.size() && i < member_sums.size(); ++i) rows += member_sums[i].lines != 0;
    check.findings.reserve(rows);
    for (const auto& [year, accounts] : by_year) {
        for (const auto& [account, row] : accounts) {
            // Figures follow the order of figure_captions, with the unused last one left blank. A
            // debit of 500 and a credit of 200 show a balance of 300; a negative balance means
            // credit exceeds debit.
            check.findings.push_back(
                {.kind = "an și cont",
                 .key = year + " · " + (account.empty() ? std::string("(fără cont)") : account),
                 .places = row.journals,
                 .figures = {
                     row.totals.lines, row.totals.debit, row.totals.credit, row.totals.debit - row.totals.credit, {}}});
        }
        // This lookup adds no entry: whenever an account was added to by_year, the first loop also
        // touched year_totals for that year. A year without accounts gets no total row.
        const auto& total = year_totals[year];
        check.findings.push_back({.kind = "an: totalul balanței",
                                  .key = year,
                                  .places = total.second,
                                  .figures = {total.first.lines,
                                              total.first.debit,
                                              total.first.credit,
                                              total.first.debit - total.first.credit,
                                              {}}});
    }
    for (std::size_t i = 0; i < members.size() && i < member_sums.size(); ++i) {
        const MemberSums& s = member_sums[i];
        // Members without a single line get no row, just as they were left out of the reserved
        // count.
        if (s.lines == 0) continue;
        check.findings.push_back({.kind = "membru",
                                  .key = fmt::format("fișa {} · {}", members[i].card_number, members[i].name),
                                  .places = {{data.registers.members.file, members[i].record_index}},
                                  .figures = {s.lines, s.fund_in, s.aids, s.paid_in, s.paid_out}});
    }
    for (const auto& [key, desk] : desks) {
        // Only the count column is filled. The desk code is an 8-bit unsigned integer, which fmt
        // prints as a number and not as a character.
        check.findings.push_back({.kind = "casă și an",
                                  .key = fmt::format("{} · casa {}", key.first, key.second),
                                  .places = desk.second,
                                  .figures = {desk.first, {}, {}, {}, {}}});
    }
    return check;
}

}  // namespace veltora::audit
