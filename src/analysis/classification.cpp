// Meaning of a journal line from its account symbols (Romanian chart of accounts of the C.A.R.)
// and a few upper-case key words of its partner text. Every test is exact and case-sensitive:
// a prefix test on the trimmed account text, a substring test on the partner text as decoded.
// Rows are tried top to bottom; the first match decides.
#include "analysis/classification.hpp"

#include <array>

#include "parsers/ledger_line.hpp"

namespace veltora {
namespace {

struct PrefixRow {
    std::string_view prefix;
    std::string_view label;
};

bool begins_with(std::string_view account, std::string_view symbol) { return account.starts_with(symbol); }
bool contains(std::string_view text, std::string_view word) { return text.find(word) != std::string_view::npos; }
bool is_cash_account(std::string_view account) { return begins_with(account, "5311") || begins_with(account, "5121"); }

// Table B, by credit account.
constexpr std::array<PrefixRow, 3> kFundDeposits = {{
    {"113.01.01", "Cotizație Fond Social Lunar (113.01.01)"},
    {"113.01.02", "Fond Social Ocazional (113.01.02)"},
    {"113.02", "Dobândă Bonificată Fond (113.02)"},
}};

// Table D explanations: paid in by credit account, paid out by debit account.
constexpr std::array<PrefixRow, 3> kPaidInReasons = {{
    {"113", "Depunere Cotizație Fond Social"},
    {"2678", "Rambursare Principal Împrumut"},
    {"2679", "Plată Dobândă Împrumut"},
}};
constexpr std::array<PrefixRow, 4> kPaidOutReasons = {{
    {"2678", "Plată Acordare Împrumut C.A.R."},
    {"113", "Restituire / Retragere Fond Social"},
    {"114", "Plată Ajutor de Deces"},
    {"116", "Plată Ajutor Social / Naștere"},
}};

template <std::size_t N>
const std::string_view* first_match(const std::array<PrefixRow, N>& rows, std::string_view account) {
    for (const auto& row : rows) {
        if (begins_with(account, row.prefix)) return &row.label;
    }
    return nullptr;
}

}  // namespace

std::optional<std::string> classify_fund_deposit(const LedgerLine& line) {
    if (!begins_with(line.credit_account, "113")) return std::nullopt;
    if (const auto* label = first_match(kFundDeposits, line.credit_account)) return std::string(*label);
    return "Depunere Fond Social (113)";
}

std::optional<std::string> classify_aid(const LedgerLine& line) {
    const std::string_view debit = line.debit_account;
    const std::string_view partner = line.partner_text;
    const bool is_aid = begins_with(debit, "114") || begins_with(debit, "116") || contains(partner, "AJ.") ||
                        contains(partner, "AJUTOR");
    if (!is_aid) return std::nullopt;
    if (begins_with(debit, "114") || contains(partner, "DECES")) return "Ajutor în Caz de Deces (Fond 114)";
    if (begins_with(debit, "116") || contains(partner, "NASTERE")) return "Ajutor Naștere Copil (Fond 116)";
    return "Ajutor Social Nerambursabil";
}

std::optional<CashFlowClass> classify_cash_flow(const LedgerLine& line) {
    const bool cash_debit = is_cash_account(line.debit_account);
    if (!cash_debit && !is_cash_account(line.credit_account)) return std::nullopt;
    // Cash on the debit side is money received, also when both sides are cash accounts.
    if (cash_debit) {
        const auto* reason = first_match(kPaidInReasons, line.credit_account);
        return CashFlowClass{true, "Încasare (Cash-In)", std::string(reason ? *reason : "Încasare Tranzacție Diversă")};
    }
    const auto* reason = first_match(kPaidOutReasons, line.debit_account);
    return CashFlowClass{false, "Plată (Cash-Out)", std::string(reason ? *reason : "Plată Decontare")};
}

}  // namespace veltora
