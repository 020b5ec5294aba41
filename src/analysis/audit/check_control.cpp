// 2. The subledgers (members' funds, loans) against their control accounts.
#include <algorithm>

#include "analysis/audit/audit_checks.hpp"

namespace veltora::audit {
namespace {

// Matches the whole code, so "113" does not find "1131". Gives the first match or null; the
// pointer leads into `chart` and is valid as long as that vector is unchanged.
const AccountRecord* account_named(const std::vector<AccountRecord>& chart, std::string_view code) {
    const auto found = std::ranges::find(chart, code, &AccountRecord::code);
    return found == chart.end() ? nullptr : &*found;
}

}  // namespace

// Adds up the subledgers once, then holds each total against the closing balance of one control
// account.
AuditCheck check_control_accounts(const AuditData& data) {
    AuditCheck check{.id = "control.subregistre",
                     .title = "Subregistre față de conturile de control",
                     .compares =
                         "Suma soldurilor curente ale fondului social al membrilor (BAZA.WOK) față de soldul "
                         "final al contului 113; suma soldurilor de principal ale împrumuturilor "
                         "(IMPRUMUT.WOK) față de contul 2678; suma dobânzilor neachitate (dobândă totală − "
                         "dobândă achitată) față de contul 2679, unde planul îl are."};
    const auto& r = data.registers;
    // All three registers must be there before anything is summed, since a missing one would count
    // as a total of zero and show up as a false difference. When several are missing, the first in
    // this order gives the reason.
    if (!r.accounts.available) return unavailable(std::move(check), r.accounts.problem);
    if (!r.members.available) return unavailable(std::move(check), r.members.problem);
    if (!r.loans.available) return unavailable(std::move(check), r.loans.problem);

    Amount funds, principal, interest;
    for (const AuditMember& m : r.members.records) funds += m.fund_balance;
    for (const MemberLoans& block : r.loans.records) {
        for (const LoanRecord& loan : block.loans) {
            principal += loan.principal_balance;
            // Unpaid interest of one loan: a total of 120 with 45 paid adds 75. A loan with more
            // paid than its total lowers the sum.
            interest += loan.interest_total - loan.interest_paid;
        }
    }
    const auto compare = [&](std::string_view code, const Amount& subledger, const std::string& subledger_file,
                             bool required) {
        const AccountRecord* account = account_named(r.accounts.records, code);
        if (account == nullptr) {
            // An absent account is a finding just for the required codes. For 2679 the comparison
            // is dropped silently, whatever the interest sum is.
            if (required) {
                check.findings.push_back({.kind = "cont de control absent din plan",
                                          .key = std::string(code),
                                          .places = {{r.accounts.file, std::nullopt}},
                                          .expected = subledger});
            }
            return;
        }
        if (account->closing_balance == subledger) return;
        // The control account is the found side: a subledger of 1000 against a balance of 990
        // gives -10. The subledger is referred to as a whole file because its total comes from all
        // of its records.
        check.findings.push_back({.kind = "subregistru față de contul de control",
                                  .key = std::string(code),
                                  .places = {{r.accounts.file, account->record_index}, {subledger_file, std::nullopt}},
                                  .expected = subledger,
                                  .found = account->closing_balance,
                                  .difference = account->closing_balance - subledger});
    };
    compare("113", funds, r.members.file, true);
    compare("2678", principal, r.loans.file, true);
    // Not required, because a chart may do without this account.
    compare("2679", interest, r.loans.file, false);
    settle(check);
    return check;
}

}  // namespace veltora::audit
