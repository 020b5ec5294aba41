#pragma once
// Which table of the window a sort or a selection belongs to, and what a column holds: the
// vocabulary shared by the messages, the state, the element tree and the host.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "encoding/amount.hpp"

namespace veltora::gui {

// Every sortable table of the window; None for a table that keeps its rows in source order.
enum class TableId : std::uint8_t {
    None = 0,
    Receipts,
    AccountSheet,
    Accounts,
    Guarantors,
    FundDeposits,
    AidsReceived,
    CashFlows,
    MemberReceipts,
    MemberLedger,
    AuditFindings,
    AuditSummary
};

// What a column's cells are, so a sort compares values, not texts: sums as exact amounts,
// dd.mm.yyyy dates chronologically, document and card numbers numerically, texts in Romanian order.
enum class ColumnKind : std::uint8_t { Text = 0, Amount, Date, Number };

// A table's sort: by one column, ascending unless `descending`.
struct ColumnSort {
    std::size_t column = 0;
    bool descending = false;
    bool operator==(const ColumnSort&) const = default;
};

// One figure of the selection's sums: the amounts of one amount column (labelled by its title), or
// of one side of a table whose amounts are debits or credits of one account (see AmountSides).
struct SelectionSum {
    std::string label;      // "Debit", "Credit", or the column's title without " (RON)"
    std::size_t cells = 0;  // amount cells added
    Amount sum;             // exact
    bool operator==(const SelectionSum&) const = default;
};

// The cells selected in one table, as the host reports them.
struct TableSelection {
    TableId table = TableId::None;
    std::size_t cells = 0;
    std::size_t rows = 0;            // rows holding a selected cell
    std::vector<SelectionSum> sums;  // in column order; a side split gives Debit then Credit
    bool operator==(const TableSelection&) const = default;
};

// A table whose one amount column holds debits and credits of one account (the account sheet):
// the amount of a row counts as a debit when the cell of `debit_column` starts with `account`, as
// a credit when that of `credit_column` does (both for a movement between two of its sub-accounts).
struct AmountSides {
    std::size_t amount_column = 0;
    std::size_t debit_column = 0;
    std::size_t credit_column = 0;
    std::string account;
    bool operator==(const AmountSides&) const = default;
};

}  // namespace veltora::gui
