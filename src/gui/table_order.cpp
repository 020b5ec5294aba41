#include "gui/table_order.hpp"

#include <algorithm>
#include <compare>
#include <cstdint>
#include <numeric>

#include "encoding/unicode.hpp"

namespace veltora::gui {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool all_digits(std::string_view text) { return !text.empty() && std::ranges::all_of(text, is_digit); }

std::uint32_t digits_value(std::string_view digits) {
    std::uint32_t value = 0;
    for (char c : digits) value = value * 10 + static_cast<std::uint32_t>(c - '0');
    return value;
}

// dd.mm.yyyy as yyyymmdd; a bare year as yyyy0000, before the days of that year.
std::optional<std::uint32_t> date_key(std::string_view cell) {
    const std::string_view text = unicode::trimmed_view(cell);
    if (text.size() == 4 && all_digits(text)) return digits_value(text) * 10000;
    if (text.size() != 10 || text[2] != '.' || text[5] != '.') return std::nullopt;
    const std::string_view day = text.substr(0, 2), month = text.substr(3, 2), year = text.substr(6, 4);
    if (!all_digits(day) || !all_digits(month) || !all_digits(year)) return std::nullopt;
    return digits_value(year) * 10000 + digits_value(month) * 100 + digits_value(day);
}

// The first run of digits, without leading zeros: a longer run is a larger number, whatever its
// length ("NC-12", "#Loan 4090", a 13-digit CNP).
std::optional<std::string> number_key(std::string_view cell) {
    const auto first = std::ranges::find_if(cell, is_digit);
    if (first == cell.end()) return std::nullopt;
    const auto last = std::find_if_not(first, cell.end(), is_digit);
    std::string_view digits(first, last);
    while (digits.size() > 1 && digits.front() == '0') digits.remove_prefix(1);
    return std::string(digits);
}

struct Key {
    bool valued = false;
    Amount amount;
    std::uint32_t date = 0;
    std::string text;  // digits of a number, or the collation key of a text
};

Key key_of(ColumnKind kind, const std::string& cell) {
    Key key;
    switch (kind) {
    case ColumnKind::Amount:
        if (auto amount = amount_in_cell(cell)) key = {true, *amount, 0, {}};
        break;
    case ColumnKind::Date:
        if (auto date = date_key(cell)) key = {true, {}, *date, {}};
        break;
    case ColumnKind::Number:
        if (auto digits = number_key(cell)) key = {true, {}, 0, std::move(*digits)};
        break;
    case ColumnKind::Text:
        if (!unicode::trimmed_view(cell).empty()) key = {true, {}, 0, unicode::romanian_sort_key(cell)};
        break;
    }
    return key;
}

std::strong_ordering compare_valued(ColumnKind kind, const Key& a, const Key& b) {
    switch (kind) {
    case ColumnKind::Amount: return a.amount <=> b.amount;
    case ColumnKind::Date: return a.date <=> b.date;
    case ColumnKind::Number:
        if (auto by_length = a.text.size() <=> b.text.size(); by_length != 0) return by_length;
        return a.text <=> b.text;
    case ColumnKind::Text: break;
    }
    return a.text <=> b.text;
}

}  // namespace

std::optional<Amount> amount_in_cell(std::string_view cell) {
    std::string_view text = unicode::trimmed_view(cell);
    if (text.starts_with('-')) text.remove_prefix(1);
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    if (!all_digits(whole)) return std::nullopt;
    if (point != std::string_view::npos && !all_digits(text.substr(point + 1))) return std::nullopt;
    return Amount::parse(unicode::trimmed_view(cell));
}

std::vector<std::size_t> sorted_row_order(const std::vector<TableColumn>& columns,
                                          const std::vector<std::vector<std::string>>& rows, ColumnSort sort) {
    std::vector<std::size_t> order(rows.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    if (sort.column >= columns.size()) return order;
    const ColumnKind kind = columns[sort.column].kind;
    std::vector<Key> keys;
    keys.reserve(rows.size());
    static const std::string kNoCell;
    for (const auto& cells : rows) keys.push_back(key_of(kind, sort.column < cells.size() ? cells[sort.column] : kNoCell));
    std::ranges::stable_sort(order, [&](std::size_t left, std::size_t right) {
        const Key& a = keys[left];
        const Key& b = keys[right];
        if (!a.valued || !b.valued) return a.valued && !b.valued;
        const std::strong_ordering order_of = compare_valued(kind, a, b);
        return sort.descending ? order_of > 0 : order_of < 0;
    });
    return order;
}

void sort_rows(const std::vector<TableColumn>& columns, std::vector<std::vector<std::string>>& rows,
               ColumnSort sort) {
    const std::vector<std::size_t> order = sorted_row_order(columns, rows, sort);
    std::vector<std::vector<std::string>> sorted;
    sorted.reserve(rows.size());
    for (std::size_t position : order) sorted.push_back(std::move(rows[position]));
    rows = std::move(sorted);
}

}  // namespace veltora::gui
