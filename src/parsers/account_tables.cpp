// The account tables that need nothing but account symbols: which cash desk or bank a journal
// line went through, and which desk code a receipt filter selects. Every test is an exact,
// case-sensitive prefix test on the trimmed account text; rows are tried top to bottom.
#include "parsers/account_tables.hpp"

#include <array>

namespace veltora {
namespace {

struct PrefixRow {
    std::string_view prefix;
    std::string_view label;
};

// Table A rows, debit side then credit side.
constexpr std::array<PrefixRow, 3> kDeskReceiving = {{
    {"5311.01", "Casieria Centrală (5311.01)"},
    {"5311.02", "Casieria Secție (5311.02)"},
    {"5311.03", "Casieria Teren (5311.03)"},
}};
constexpr std::array<PrefixRow, 3> kDeskPaying = {{
    {"5311.01", "Plată Casieria Centrală (5311.01)"},
    {"5311.02", "Plată Casieria Secție (5311.02)"},
    {"5311.03", "Plată Casieria Teren (5311.03)"},
}};

template <std::size_t N>
const std::string_view* first_match(const std::array<PrefixRow, N>& rows, std::string_view account) {
    for (const auto& row : rows) {
        if (account.starts_with(row.prefix)) return &row.label;
    }
    return nullptr;
}

}  // namespace

std::string cash_desk_label(std::string_view debit_account, std::string_view credit_account) {
    if (const auto* label = first_match(kDeskReceiving, debit_account)) return std::string(*label);
    if (const auto* label = first_match(kDeskPaying, credit_account)) return std::string(*label);
    if (debit_account.starts_with("5121") || credit_account.starts_with("5121")) return "Bancă (5121)";
    return "-";
}

std::optional<std::uint8_t> desk_filter_code(std::string_view filter) {
    if (filter == "5311.01" || filter == "5311.02" || filter == "5311.03") return 1;  // one code for all desks
    if (filter == "5121") return 2;
    return std::nullopt;
}

}  // namespace veltora
