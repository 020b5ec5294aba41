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

std::vector<fixtures::AccountFields> chart_of_accounts(const Turnovers& current_year);

}  // namespace veltora::sample
