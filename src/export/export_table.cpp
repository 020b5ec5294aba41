/*
 * Turns text into typed cells and typed cells back into text. The parsers trim a copy of the input
 * for matching and, when a pattern fails, hand back the original text untrimmed, so nothing is
 * lost. year_date_or_text tries a year and then passes on to date_or_text. column_kind later reads
 * the type of the stored cells, not their text.
 */
#include "export/export_table.hpp"

#include <algorithm>
#include <charconv>

#include <fmt/format.h>

#include "encoding/unicode.hpp"

namespace veltora {
namespace {

// Longest number a spreadsheet's binary64 cell keeps exactly, in decimal digits.
constexpr std::size_t kMaxNumberDigits = 15;

bool all_digits(std::string_view text) {
    return !text.empty() && std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
}

template <class T>
std::optional<T> parse_unsigned(std::string_view text) {
    // from_chars stops at the first character it can't use and still reports success, so the end
    // check is what rejects "12a". Empty or overflowing input sets the error.
    T value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

std::string cell_text(const ExportCell& cell) {
    struct Visitor {
        std::string operator()(std::monostate) const { return {}; }
        std::string operator()(const std::string& text) const { return text; }
        std::string operator()(const Amount& amount) const { return amount.to_string(); }
        std::string operator()(const LegacyDate& date) const {
            return fmt::format("{:02}.{:02}.{:04}", date.day, date.month, date.year);
        }
        std::string operator()(std::uint64_t number) const { return std::to_string(number); }
    };
    return std::visit(Visitor{}, cell);
}

ExportCell year_date_or_text(std::string_view text) {
    const std::string trimmed = unicode::trim(text);
    // Four digits always fit an unsigned, so the dereference can't meet an empty optional.
    if (trimmed.size() == 4 && all_digits(trimmed)) return std::uint64_t{*parse_unsigned<unsigned>(trimmed)};
    return date_or_text(text);
}

ExportCell date_or_text(std::string_view text) {
    const std::string trimmed = unicode::trim(text);
    const std::string_view t = trimmed;
    if (t.size() == 10 && t[2] == '.' && t[5] == '.' && all_digits(t.substr(0, 2)) && all_digits(t.substr(3, 2)) &&
        all_digits(t.substr(6, 4))) {
        const auto day = parse_unsigned<unsigned>(t.substr(0, 2));
        const auto month = parse_unsigned<unsigned>(t.substr(3, 2));
        const auto year = parse_unsigned<unsigned>(t.substr(6, 4));
        // Two digits reach at most 99 and four at most 9999, so the narrowing casts lose nothing.
        if (auto date = decode_date_triple(static_cast<std::uint8_t>(*day), static_cast<std::uint8_t>(*month),
                                           static_cast<std::uint16_t>(*year), 1900, 9999)) {
            return *date;
        }
    }
    return std::string(text);
}

ExportCell number_or_text(std::string_view text) {
    const std::string trimmed = unicode::trim(text);
    if (!all_digits(trimmed)) return std::string(text);
    // "0042" becomes "42". For "000" the search gives npos, and the min keeps the last zero, so
    // the result is "0".
    const std::string_view digits =
        std::string_view(trimmed).substr(std::min(trimmed.find_first_not_of('0'), trimmed.size() - 1));
    if (digits.size() > kMaxNumberDigits) return std::string(text);
    if (auto value = parse_unsigned<std::uint64_t>(digits)) return *value;
    return std::string(text);
}

ColumnKind column_kind(const ExportTable& table, std::size_t column) {
    for (const auto& row : table.rows) {
        // Short rows and empty cells are passed over, but an empty string counts as Text. Later
        // cells may differ from the kind returned: 2021 followed by "Curent" gives Number.
        if (column >= row.size()) continue;
        const ExportCell& cell = row[column];
        if (std::holds_alternative<Amount>(cell)) return ColumnKind::Amount;
        if (std::holds_alternative<LegacyDate>(cell)) return ColumnKind::Date;
        if (std::holds_alternative<std::uint64_t>(cell)) return ColumnKind::Number;
        if (std::holds_alternative<std::string>(cell)) return ColumnKind::Text;
    }
    return ColumnKind::Text;
}

}  // namespace veltora
