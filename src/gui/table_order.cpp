#include "gui/table_order.hpp"

#include <algorithm>
#include <compare>
#include <cstdint>
#include <limits>
#include <numeric>

#include "encoding/unicode.hpp"

namespace veltora::gui {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The empty check matters because all_of holds for an empty range: without it "-" or "12." would
// pass for amounts.
bool all_digits(std::string_view text) { return !text.empty() && std::ranges::all_of(text, is_digit); }

// Does not check for overflow: up to nine digits fit in 32 bits, and date_key passes at most four.
std::uint32_t digits_value(std::string_view digits) {
    std::uint32_t value = 0;
    for (char c : digits) value = value * 10 + static_cast<std::uint32_t>(c - '0');
    return value;
}

// dd.mm.yyyy as yyyymmdd; a bare year as yyyy0000, before the days of that year.
std::optional<std::uint32_t> date_key(std::string_view cell) {
    const std::string_view text = unicode::trimmed_view(cell);
    if (text.size() == 4 && all_digits(text)) return digits_value(text) * 10000;
    // The length test comes first, so the fixed positions 2 and 5 exist when they are read.
    if (text.size() != 10 || text[2] != '.' || text[5] != '.') return std::nullopt;
    const std::string_view day = text.substr(0, 2), month = text.substr(3, 2), year = text.substr(6, 4);
    if (!all_digits(day) || !all_digits(month) || !all_digits(year)) return std::nullopt;
    // 05.03.2021 becomes 20210305, so integer order is date order. The shape is checked but not
    // the calendar: 31.02.2021 gets 20210231 and sorts before 01.03.2021.
    return digits_value(year) * 10000 + digits_value(month) * 100 + digits_value(day);
}

// The first run of digits, without leading zeros: a longer run is a larger number, whatever its
// length ("NC-12", "#Loan 4090", a 13-digit CNP).
std::optional<std::string> number_key(std::string_view cell) {
    const auto first = std::ranges::find_if(cell, is_digit);
    if (first == cell.end()) return std::nullopt;
    const auto last = std::find_if_not(first, cell.end(), is_digit);
    // The last digit stays even when it is zero: "000" gives "0", still a value, and "NC-007"
    // gives "7".
    std::string_view digits(first, last);
    while (digits.size() > 1 && digits.front() == '0') digits.remove_prefix(1);
    return std::string(digits);
}

// Every row's key of the sorted column, by kind: a million rows sort without a string object per
// row (the number and text keys of all rows share one buffer).
class SortKeys {
public:
    SortKeys(ColumnKind kind, std::size_t rows) : kind_(kind) {
        valued_.reserve(rows);
        if (kind == ColumnKind::Amount) cents_.reserve(rows);
        if (kind == ColumnKind::Date) dates_.reserve(rows);
        if (kind == ColumnKind::Number || kind == ColumnKind::Text) ends_.reserve(rows);
    }

    void add(std::string_view cell) {
        bool valued = false;
        switch (kind_) {
            case ColumnKind::Amount: {
                const std::optional<Amount> amount = amount_in_cell(cell);
                valued = amount.has_value();
                add_amount(amount.value_or(Amount()));
                break;
            }
            case ColumnKind::Date: {
                const std::optional<std::uint32_t> date = date_key(cell);
                valued = date.has_value();
                dates_.push_back(date.value_or(0));
                break;
            }
            case ColumnKind::Number:
                if (auto digits = number_key(cell)) {
                    valued = true;
                    text_ += *digits;
                }
                ends_.push_back(text_.size());
                break;
            case ColumnKind::Text:
                if (!unicode::trimmed_view(cell).empty()) {
                    valued = true;
                    text_ += unicode::romanian_sort_key(cell);
                }
                ends_.push_back(text_.size());
                break;
        }
        valued_.push_back(valued ? 1 : 0);
    }

    bool valued(std::size_t row) const { return valued_[row] != 0; }

    // Both rows valued.
    std::strong_ordering compare(std::size_t a, std::size_t b) const {
        switch (kind_) {
            case ColumnKind::Amount: return in_cents_ ? cents_[a] <=> cents_[b] : amounts_[a] <=> amounts_[b];
            case ColumnKind::Date: return dates_[a] <=> dates_[b];
            case ColumnKind::Number: {
                const std::string_view x = text_key(a), y = text_key(b);
                if (auto by_length = x.size() <=> y.size(); by_length != 0) return by_length;
                return x <=> y;
            }
            case ColumnKind::Text: break;
        }
        return text_key(a) <=> text_key(b);
    }

private:
    // Shown amounts have two decimals: as whole cents they are 8 bytes a row instead of 48 (a
    // million-line sheet sorts in a sixth of the memory). The first one that is not (more decimals,
    // past 64 bits) turns every key into an Amount.
    void add_amount(const Amount& amount) {
        if (in_cents_) {
            if (auto cents = cents_of(amount)) {
                cents_.push_back(*cents);
                return;
            }
            in_cents_ = false;
            amounts_.reserve(valued_.capacity());
            for (const std::int64_t c : cents_) {
                const auto magnitude = static_cast<Amount::Mantissa>(c < 0 ? -static_cast<__int128>(c) : c);
                amounts_.push_back(Amount::from_parts(c < 0, magnitude, 2));
            }
            std::vector<std::int64_t>().swap(cents_);
        }
        amounts_.push_back(amount);
    }

    static std::optional<std::int64_t> cents_of(const Amount& amount) {
        if (amount.overflowed() || amount.scale() > 2) return std::nullopt;
        Amount::Mantissa cents = amount.mantissa();
        for (std::uint8_t s = amount.scale(); s < 2; ++s) cents *= 10;
        if (cents > static_cast<Amount::Mantissa>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
        const auto value = static_cast<std::int64_t>(cents);
        return amount.negative() ? -value : value;
    }

    // The view points into text_, which may move as it grows, so it must not be held across a call
    // to add().
    std::string_view text_key(std::size_t row) const {
        const std::size_t begin = row == 0 ? 0 : ends_[row - 1];
        return std::string_view(text_).substr(begin, ends_[row] - begin);
    }

    ColumnKind kind_;
    std::vector<std::uint8_t> valued_;
    bool in_cents_ = true;
    std::vector<std::int64_t> cents_;
    std::vector<Amount> amounts_;
    std::vector<std::uint32_t> dates_;
    std::string text_;               // the digits of numbers, or the collation keys of texts, one after another
    std::vector<std::size_t> ends_;  // where each row's key ends in text_
};

// Rows 0..count-1 ordered by `sort` over the cells `cell_of(row)` of its column (a kind given by
// `columns`); stops reading cells once `stop` is asked.
template <class CellOf>
RowOrder order_rows(const std::vector<TableColumn>& columns, std::size_t count, ColumnSort sort,
                    const std::stop_token& stop, CellOf cell_of) {
    RowOrder order(count);
    std::iota(order.begin(), order.end(), std::uint32_t{0});
    // Has to precede the indexing of `columns` below.
    if (sort.column >= columns.size()) return order;
    SortKeys keys(columns[sort.column].kind, count);
    constexpr std::size_t kStopCheck = 4096;  // rows between two looks at the stop token
    for (std::size_t row = 0; row < count; ++row) {
        // Row 0 is checked too, so a stop already requested reads no cell. An early return gives
        // the source order, not a partly sorted one; the sort itself is not interrupted.
        if (row % kStopCheck == 0 && stop.stop_requested()) return order;
        keys.add(cell_of(row));
    }
    std::ranges::stable_sort(order, [&](std::uint32_t left, std::uint32_t right) {
        const bool a = keys.valued(left), b = keys.valued(right);
        // Two rows without a value count as equal, so the stable sort keeps their order. The
        // direction is applied below, inside the comparison: reversing a finished ascending order
        // would put empty cells first and flip ties.
        if (!a || !b) return a && !b;
        const std::strong_ordering order_of = keys.compare(left, right);
        return sort.descending ? order_of > 0 : order_of < 0;
    });
    return order;
}

}  // namespace

std::optional<Amount> amount_in_cell(std::string_view cell) {
    std::string_view text = unicode::trimmed_view(cell);
    if (text.starts_with('-')) text.remove_prefix(1);
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    if (!all_digits(whole)) return std::nullopt;
    // Splitting at the first point makes "1.2.3" fail here, since "2.3" is not all digits.
    if (point != std::string_view::npos && !all_digits(text.substr(point + 1))) return std::nullopt;
    // Parses the trimmed cell again because `text` has lost its minus sign.
    return Amount::parse(unicode::trimmed_view(cell));
}

std::vector<std::size_t> sorted_row_order(const std::vector<TableColumn>& columns,
                                          const std::vector<std::vector<std::string>>& rows, ColumnSort sort) {
    // A std::string, so that both branches of the conditional below are lvalues of one type and
    // the returned view refers to a lasting string, not a temporary. It stands in for cells of
    // rows shorter than the sorted column.
    static const std::string kNoCell;
    const RowOrder order = order_rows(columns, rows.size(), sort, {}, [&](std::size_t row) -> std::string_view {
        const auto& cells = rows[row];
        return sort.column < cells.size() ? cells[sort.column] : kNoCell;
    });
    return std::vector<std::size_t>(order.begin(), order.end());
}

RowOrder sorted_source_order(const std::vector<TableColumn>& columns, const TableSource& source, ColumnSort sort,
                             std::stop_token stop) {
    // Declared outside the lambda because the returned view points into it; the next read
    // overwrites it, after add() has taken its key.
    std::string cell;  // the one cell read at a time
    return order_rows(columns, source.row_count(), sort, stop, [&](std::size_t row) -> std::string_view {
        cell = source.cell(row, sort.column);
        return cell;
    });
}

void sort_rows(const std::vector<TableColumn>& columns, std::vector<std::vector<std::string>>& rows, ColumnSort sort) {
    const std::vector<std::size_t> order = sorted_row_order(columns, rows, sort);
    std::vector<std::vector<std::string>> sorted;
    sorted.reserve(rows.size());
    for (std::size_t position : order) sorted.push_back(std::move(rows[position]));
    rows = std::move(sorted);
}

}  // namespace veltora::gui
