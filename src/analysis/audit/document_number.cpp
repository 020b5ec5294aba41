/*
 * Turns document numbers and dates held as text into values that can be ordered. Both parsers are
 * strict: text that does not fit the form as a whole gives no value instead of a partial one.
 */
#include "analysis/audit/document_number.hpp"

namespace veltora::audit {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

std::optional<SeriesNumber> parse_document_number(std::string_view text) {
    // Scans back from the end, so digits becomes the index where the trailing digits begin: 2 for
    // "DP12".
    std::size_t digits = text.size();
    while (digits > 0 && is_digit(text[digits - 1])) --digits;
    const std::size_t count = text.size() - digits;
    if (count == 0 || count > 18) return std::nullopt;  // 18 digits always fit in 64 bits
    for (std::size_t i = 0; i < digits; ++i) {
        if (!is_letter(text[i])) return std::nullopt;
    }
    // Leading zeros are not kept: "DP012" and "DP12" give the same series and number.
    SeriesNumber parsed{std::string(text.substr(0, digits)), 0};
    for (char c : text.substr(digits)) parsed.number = parsed.number * 10 + static_cast<std::uint64_t>(c - '0');
    return parsed;
}

std::optional<std::uint32_t> date_key(std::string_view t) {
    if (t.size() != 10 || t[2] != '.' || t[5] != '.') return std::nullopt;
    std::uint32_t day = 0, month = 0, year = 0;
    for (std::size_t i : {0u, 1u}) {
        if (!is_digit(t[i])) return std::nullopt;
        day = day * 10 + static_cast<std::uint32_t>(t[i] - '0');
    }
    for (std::size_t i : {3u, 4u}) {
        if (!is_digit(t[i])) return std::nullopt;
        month = month * 10 + static_cast<std::uint32_t>(t[i] - '0');
    }
    for (std::size_t i = 6; i < 10; ++i) {
        if (!is_digit(t[i])) return std::nullopt;
        year = year * 10 + static_cast<std::uint32_t>(t[i] - '0');
    }
    // 05.03.2021 becomes 20210305, so comparing keys compares dates. Day and month ranges are not
    // tested: 99.99.2021 also yields a key.
    return year * 10000 + month * 100 + day;
}

}  // namespace veltora::audit
