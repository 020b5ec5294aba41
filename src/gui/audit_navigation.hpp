#pragma once
// Where an audit finding lives in the window: the member's card, the account sheet of an account
// and year, the receipts trace of a document number, the guarantors of a contract.
#include <cstdint>
#include <optional>
#include <string>

#include "analysis/audit/audit_report.hpp"
#include "gui/receipt_trace_work.hpp"

namespace veltora::gui {

struct FindingPlace {
    enum class Kind { Member, AccountSheet, Receipts, Guarantors };
    Kind kind = Kind::Member;
    std::uint32_t card = 0;                   // Member
    std::string account;                      // AccountSheet
    std::string year;                         // AccountSheet: a year label, or "Toate"
    std::string search;                       // Receipts: the document number; Guarantors: the contract number
    std::optional<ReceiptTarget> document;    // Receipts: the document itself, to select
    std::optional<std::uint8_t> desk;         // Receipts of a summary row: its desk code
    std::optional<std::string> receipt_year;  // and its folder year
};

// None when the finding names nothing the window shows (a gap between two numbers, a line
// without an account).
std::optional<FindingPlace> place_of_finding(const audit::AuditCheck& check, const audit::AuditFinding& finding);

}  // namespace veltora::gui
