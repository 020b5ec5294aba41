// 1. Chart of accounts roll-forward, and synthetic accounts against their analytic accounts.
#include "analysis/audit/account_tree.hpp"
#include "analysis/audit/audit_checks.hpp"

namespace veltora::audit {
namespace {

// Adds a finding when the two figures differ and leaves the check untouched when they agree. The
// difference keeps its sign: expected 100 and found 90 gives -10.
void compare(AuditCheck& check, std::string kind, const AccountRecord& account, const std::string& file,
             const Amount& expected, const Amount& found) {
    if (expected == found) return;
    check.findings.push_back({.kind = std::move(kind),
                              .key = account.code,
                              .places = {{file, account.record_index}},
                              .expected = expected,
                              .found = found,
                              .difference = found - expected});
}

}  // namespace

// Judges each account twice: its own roll-forward, then its figures against sums taken from the
// accounts below it. The inner loop walks the whole chart again for every account, so the records
// need not be in any order, at the price of quadratic time.
AuditCheck check_chart_roll_forward(const AuditData& data) {
    AuditCheck check{.id = "plan.rulaj",
                     .title = "Rulajul planului de conturi",
                     .compares =
                         "Pentru fiecare cont din CONTURI.WOK: sold inițial debitor − sold inițial creditor + "
                         "rulaj debitor − rulaj creditor, în sensul tipului contului (A și B debitor, P "
                         "creditor), față de soldul final; și fiecare cont sintetic față de suma conturilor "
                         "sale analitice (sold inițial, rulaje, sold final)."};
    const auto& chart = data.registers.accounts;
    if (!chart.available) return unavailable(std::move(check), chart.problem);
    const auto& accounts = chart.records;
    for (std::size_t i = 0; i < accounts.size(); ++i) {
        const AccountRecord& a = accounts[i];
        // Empty when the account's kind gives no direction for the balance; there is then no
        // expected closing balance to compare.
        const auto expected = in_account_sense(a.kind, debit_balance(a));
        if (!expected) {
            check.findings.push_back({.kind = "tip de cont necunoscut",
                                      .key = a.code,
                                      .places = {{chart.file, a.record_index}},
                                      .expected = std::string("A, P sau B"),
                                      .found = a.kind});
            // Leaves out the synthetic comparison too. The dereference of in_account_sense(a.kind,
            // ...) further down relies on the kind having passed this test.
            continue;
        }
        compare(check, "sold final", a, chart.file, *expected, a.closing_balance);

        // A synthetic account against the sum of the analytic accounts below it.
        Amount opening_debit, opening_credit, turnover_debit, turnover_credit, closing_debit;
        bool has_analytics = false;
        bool every_kind_known = true;
        for (std::size_t j = 0; j < accounts.size(); ++j) {
            const AccountRecord& leaf = accounts[j];
            // The equal-code test keeps a second record of the same code from counting as the
            // account's own analytic. Restricting the sum to leaves keeps an intermediate level
            // from being added on top of the accounts that already make it up.
            if (j == i || leaf.code == a.code || !covers(a.code, leaf.code) || !is_analytic_leaf(accounts, j)) continue;
            has_analytics = true;
            opening_debit += leaf.opening_debit;
            opening_credit += leaf.opening_credit;
            turnover_debit += leaf.turnover_debit;
            turnover_credit += leaf.turnover_credit;
            // The leaf's closing balance back to debit minus credit, whatever its kind.
            if (leaf.kind == "A" || leaf.kind == "B") {
                closing_debit += leaf.closing_balance;
            } else if (leaf.kind == "P") {
                // Leaves of mixed kinds can be summed only on one side: an A leaf of 100 and a P
                // leaf of 30 give a debit balance of 70.
                closing_debit -= leaf.closing_balance;
            } else {
                // The closing sum is now incomplete. Opening balances and turnovers have separate
                // debit and credit fields that need no kind, so their comparisons still hold.
                every_kind_known = false;
            }
        }
        // Without this, an account with nothing below it would be compared with sums of zero and
        // reported for each nonzero figure.
        if (!has_analytics) continue;
        // The sum of the leaves is the expected side and the synthetic account's own figure the
        // found side, here and in the comparisons below.
        compare(check, "sintetic față de analitice: sold inițial debitor", a, chart.file, opening_debit,
                a.opening_debit);
        compare(check, "sintetic față de analitice: sold inițial creditor", a, chart.file, opening_credit,
                a.opening_credit);
        compare(check, "sintetic față de analitice: rulaj debitor", a, chart.file, turnover_debit, a.turnover_debit);
        compare(check, "sintetic față de analitice: rulaj creditor", a, chart.file, turnover_credit, a.turnover_credit);
        if (every_kind_known) {
            compare(check, "sintetic față de analitice: sold final", a, chart.file,
                    *in_account_sense(a.kind, closing_debit), a.closing_balance);
        }
    }
    settle(check);
    return check;
}

}  // namespace veltora::audit
