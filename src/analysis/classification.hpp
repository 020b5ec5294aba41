#pragma once
// What a journal line means for a member, from its account symbols and partner key words.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "parsers/account_tables.hpp"  // tables A and E

namespace veltora {

struct LedgerLine;

// Table B: a fund deposit label when the credit account begins with "113".
std::optional<std::string> classify_fund_deposit(const LedgerLine& line);
// Table C: an aid label (debit 114/116, or "AJ." / "AJUTOR" in the partner text).
std::optional<std::string> classify_aid(const LedgerLine& line);

struct CashFlowClass {
    bool paid_in = false;  // "Încasare (Cash-In)" when true, else "Plată (Cash-Out)"
    std::string direction;
    std::string explanation;
};
// Table D: a cash movement when either side begins with "5311" or "5121".
std::optional<CashFlowClass> classify_cash_flow(const LedgerLine& line);

}  // namespace veltora
