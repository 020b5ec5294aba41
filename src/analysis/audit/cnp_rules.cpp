/*
 * Decides whether a Romanian personal code is sound and which control digit it should end in. The
 * tests run from shape to control digit to birth date, and the first failure is the one returned.
 * The order matters, because the later steps turn characters into numbers without checking them.
 */
#include "analysis/audit/cnp_rules.hpp"

#include <algorithm>

namespace veltora::audit {
namespace {

// The month is tested before it indexes the day table, and 29 February passes only in leap years:
// 2000 is one, 1900 is not.
bool real_date(int year, int month, int day) {
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12 || day < 1) return false;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return day <= (month == 2 && leap ? 29 : kDays[month - 1]);
}

int two(std::string_view text, std::size_t at) { return (text[at] - '0') * 10 + (text[at + 1] - '0'); }

}  // namespace

char cnp_control_digit(std::string_view first12) {
    constexpr std::string_view kWeights = "279146358279";
    int sum = 0;
    for (std::size_t i = 0; i < 12; ++i) sum += (first12[i] - '0') * (kWeights[i] - '0');
    // For 500000000000 the sum is 5 × 2 = 10, so the remainder 10 becomes digit 1; for
    // 100000000000 it is 2.
    const int rest = sum % 11;
    return static_cast<char>('0' + (rest == 10 ? 1 : rest));
}

std::optional<CnpFault> cnp_fault(std::string_view cnp) {
    if (cnp.size() != 13 || !std::ranges::all_of(cnp, [](char c) { return c >= '0' && c <= '9'; })) {
        return CnpFault::NotThirteenDigits;
    }
    if (cnp_control_digit(cnp) != cnp[12]) return CnpFault::ControlDigit;
    const int sex = cnp[0] - '0';
    const int yy = two(cnp, 1), month = two(cnp, 3), day = two(cnp, 5);
    bool dated = false;
    switch (sex) {
        case 1:
        case 2: dated = real_date(1900 + yy, month, day); break;
        case 3:
        case 4: dated = real_date(1800 + yy, month, day); break;
        case 5:
        case 6: dated = real_date(2000 + yy, month, day); break;
        case 7:
        case 8:
        case 9: dated = real_date(1900 + yy, month, day) || real_date(2000 + yy, month, day); break;
        default: dated = false;
    }
    if (!dated) return CnpFault::BirthDate;
    return std::nullopt;
}

}  // namespace veltora::audit
