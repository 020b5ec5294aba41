#pragma once
// Which table of the window a sort or a selection belongs to, and what a column holds: the
// vocabulary shared by the messages, the state, the element tree and the host.
#include <cstddef>
#include <cstdint>
#include <string>

#include "encoding/amount.hpp"

namespace veltora::gui {

// Every sortable table of the window; None for a table that keeps its rows in source order.
enum class TableId : std::uint8_t {
    None = 0, Receipts, AccountSheet, Accounts, Guarantors, FundDeposits, AidsReceived, CashFlows, MemberReceipts,
    MemberLedger, AuditFindings, AuditSummary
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

// The cells selected in one table, as the host reports them.
struct TableSelection {
    TableId table = TableId::None;
    std::size_t cells = 0;
    std::size_t amount_cells = 0;  // of `cells`, those in amount columns holding a sum
    Amount sum;                    // of the amount cells, exact
    bool operator==(const TableSelection&) const = default;
};

}  // namespace veltora::gui
