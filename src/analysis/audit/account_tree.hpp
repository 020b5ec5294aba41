#pragma once
// Synthetic and analytic accounts of the chart, and the sign of a balance by the account's kind.
#include <optional>
#include <string_view>
#include <vector>

#include "encoding/amount.hpp"
#include "parsers/registers.hpp"

namespace veltora::audit {

// `account` is `code` itself or one of its analytic accounts: "5311" covers "5311" and "5311.01",
// not "53110".
bool covers(std::string_view code, std::string_view account);

// Opening debit - opening credit + debit turnover - credit turnover.
Amount debit_balance(const AccountRecord& account);

// A debit balance in the sense the chart writes an account's closing balance: asset (A) and
// bifunctional (B) accounts as debit minus credit, liability (P) accounts as credit minus debit.
// None for any other kind.
std::optional<Amount> in_account_sense(std::string_view kind, const Amount& debit_balance);

// Accounts of the chart that cover no other account of it.
bool is_analytic_leaf(const std::vector<AccountRecord>& chart, std::size_t position);

}  // namespace veltora::audit
