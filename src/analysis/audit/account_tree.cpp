/*
 * Tells which chart accounts sit under which, by comparing their codes as text, and gives balances
 * the sign their kind calls for.
 */
#include "analysis/audit/account_tree.hpp"

namespace veltora::audit {

bool covers(std::string_view code, std::string_view account) {
    if (code.empty()) return false;
    return account == code ||
           (account.size() > code.size() && account.starts_with(code) && account[code.size()] == '.');
}

Amount debit_balance(const AccountRecord& a) {
    return a.opening_debit - a.opening_credit + a.turnover_debit - a.turnover_credit;
}

std::optional<Amount> in_account_sense(std::string_view kind, const Amount& debit) {
    if (kind == "A" || kind == "B") return debit;
    if (kind == "P") return -debit;
    return std::nullopt;
}

bool is_analytic_leaf(const std::vector<AccountRecord>& chart, std::size_t position) {
    const std::string& code = chart[position].code;
    for (std::size_t i = 0; i < chart.size(); ++i) {
        // An account listed twice under one code stays a leaf, as equal codes are passed over; so
        // does a blank code, which covers nothing.
        if (i != position && chart[i].code != code && covers(code, chart[i].code)) return false;
    }
    return true;
}

}  // namespace veltora::audit
