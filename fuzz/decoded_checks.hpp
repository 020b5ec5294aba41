#pragma once
// Invariants every decoded field keeps, whatever bytes it came from.
#include <string>
#include <string_view>

#include "encoding/amount.hpp"
#include "encoding/unicode.hpp"
#include "fuzz_target.hpp"

namespace veltora::fuzz {

// A decoded legacy text is valid UTF-8, holds no U+0000 (decoding stops at the first zero
// byte) and carries no white space at either end.
inline void check_decoded_text(std::string_view text) {
    VELTORA_FUZZ_CHECK(unicode::is_valid_utf8(text));
    VELTORA_FUZZ_CHECK(text.find('\0') == std::string_view::npos);
    VELTORA_FUZZ_CHECK(unicode::trimmed_view(text).size() == text.size());
}

// "-?digits.dd"
inline bool is_two_decimal_text(std::string_view text) {
    if (text.starts_with('-')) text.remove_prefix(1);
    if (text.size() < 4 || text[text.size() - 3] != '.') return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i == text.size() - 3) continue;
        if (text[i] < '0' || text[i] > '9') return false;
    }
    return true;
}

// A legacy amount has at most two decimals and a 96-bit mantissa, prints with exactly two
// decimals, and reads back from its printed form as the same amount (where the printed digits
// still fit the 96-bit mantissa the reader allows); zero has no sign.
inline void check_legacy_amount(const Amount& amount) {
    VELTORA_FUZZ_CHECK(amount.scale() <= 2);
    VELTORA_FUZZ_CHECK((amount.mantissa() >> 96) == 0);
    VELTORA_FUZZ_CHECK(!(amount.is_zero() && amount.negative()));
    const std::string printed = amount.to_string();
    VELTORA_FUZZ_CHECK(is_two_decimal_text(printed));
    Amount::Mantissa cents = amount.mantissa();
    for (int scale = amount.scale(); scale < 2; ++scale) cents *= 10;
    if ((cents >> 96) == 0) VELTORA_FUZZ_CHECK(Amount::parse(printed) == amount);
}

// A CNP is empty or exactly 13 digits.
inline void check_cnp(std::string_view cnp) {
    if (cnp.empty()) return;
    VELTORA_FUZZ_CHECK(cnp.size() == 13);
    for (char c : cnp) VELTORA_FUZZ_CHECK(c >= '0' && c <= '9');
}

}  // namespace veltora::fuzz
