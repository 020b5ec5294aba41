#pragma once
// CONTURI.WOK of the sample: the union's chart of accounts with opening balances and the
// turnovers of the current year's journal.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "support/legacy_writers.hpp"

namespace veltora::sample {

// Debit and credit turnovers per account symbol as written on journal lines, in cents.
class Turnovers {
public:
    void add(const std::string& debit_account, const std::string& credit_account, std::int64_t cents);
    // Sum over the symbol itself and its analytic sub-accounts ("5311" covers "5311.01").
    std::int64_t debit_of(const std::string& code) const;
    std::int64_t credit_of(const std::string& code) const;

private:
    std::map<std::string, std::int64_t> debit_;
    std::map<std::string, std::int64_t> credit_;
};

// What the registers hold at the end of the current year, in cents: the chart's control accounts
// close on these (113 on the members' fund balances, 2678 on the loans' principal balances, 2679 on
// their unpaid interest), their analytic accounts' opening balances being what makes them do so.
struct ControlTotals {
    std::int64_t fund_balances = 0;
    std::int64_t principal_balances = 0;
    std::int64_t interest_unpaid = 0;
};

std::vector<fixtures::AccountFields> chart_of_accounts(const Turnovers& current_year, const ControlTotals& registers);

}  // namespace veltora::sample
