// Exact decimal arithmetic, comparison and two-decimal formatting of Amount.
#include "encoding/amount.hpp"

#include <algorithm>
#include <string_view>

namespace veltora {
namespace {

using Mantissa = Amount::Mantissa;

constexpr Mantissa kMantissaLimit = Mantissa{1} << 96;  // mantissas stay below this
constexpr std::uint8_t kMaxScale = 28;

constexpr Mantissa pow10(unsigned n) {
    Mantissa p = 1;
    while (n-- > 0) p *= 10;
    return p;
}

// m / 10^k rounded half to even.
Mantissa divide_pow10_half_even(Mantissa m, unsigned k) {
    if (k == 0) return m;
    const Mantissa divisor = pow10(k);
    Mantissa q = m / divisor;
    const Mantissa r = m % divisor;
    const Mantissa half = divisor / 2;
    if (r > half || (r == half && (q & 1) != 0)) ++q;
    return q;
}

// Brings both operands to one scale. The lower-scale mantissa is multiplied up while it stays
// within 96 bits; if it cannot reach the higher scale, the other operand is rounded down to meet it.
std::uint8_t align(Mantissa& a, std::uint8_t sa, Mantissa& b, std::uint8_t sb) {
    if (sa < sb) return align(b, sb, a, sa);
    while (sb < sa && a != 0 && b * 10 < kMantissaLimit) {
        b *= 10;
        ++sb;
    }
    if (b == 0) sb = sa;
    if (sb < sa) a = divide_pow10_half_even(a, sa - sb);
    return sb;
}

// Fits a magnitude of up to 97 bits back into 96 by giving up decimals. A magnitude that still
// does not fit at scale 0 (2^96 is about 7.9e28) saturates; `overflowed` then tells the caller.
Amount normalized(bool negative, Mantissa m, std::uint8_t scale, bool& overflowed) {
    while (m >= kMantissaLimit && scale > 0) {
        m = divide_pow10_half_even(m, 1);
        --scale;
    }
    overflowed = m >= kMantissaLimit;
    if (overflowed) m = kMantissaLimit - 1;
    return Amount::from_parts(negative, m, scale);
}

std::strong_ordering compare_magnitudes(Mantissa a, std::uint8_t sa, Mantissa b, std::uint8_t sb) {
    const Mantissa ia = a / pow10(sa);
    const Mantissa ib = b / pow10(sb);
    if (ia != ib) return ia <=> ib;
    // Fractional parts are below 10^scale <= 10^28, so widening them to the common scale fits.
    const std::uint8_t s = std::max(sa, sb);
    const Mantissa fa = (a % pow10(sa)) * pow10(s - sa);
    const Mantissa fb = (b % pow10(sb)) * pow10(s - sb);
    return fa <=> fb;
}

std::string digits_of(Mantissa m) {
    std::string out;
    do {
        out.push_back(static_cast<char>('0' + static_cast<int>(m % 10)));
        m /= 10;
    } while (m != 0);
    std::reverse(out.begin(), out.end());
    return out;
}

}  // namespace

Amount Amount::from_parts(bool negative, Mantissa mantissa, std::uint8_t scale) {
    Amount a;
    a.mantissa_ = mantissa;
    a.scale_ = std::min(scale, kMaxScale);
    a.negative_ = negative && mantissa != 0;
    return a;
}

Amount Amount::parse(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    Mantissa m = 0;
    int scale = -1;  // -1 until the decimal point is seen
    bool any_digit = false;
    for (char c : text) {
        if (c == '.' && scale < 0) {
            scale = 0;
            continue;
        }
        if (c < '0' || c > '9') return {};
        m = m * 10 + static_cast<unsigned>(c - '0');
        any_digit = true;
        if (scale >= 0) ++scale;
        if (m >= kMantissaLimit || scale > kMaxScale) return {};
    }
    if (!any_digit) return {};
    return from_parts(negative, m, static_cast<std::uint8_t>(std::max(scale, 0)));
}

Amount Amount::operator+(const Amount& other) const {
    Mantissa a = mantissa_;
    Mantissa b = other.mantissa_;
    const std::uint8_t scale = align(a, scale_, b, other.scale_);
    bool overflow = false;
    Amount sum;
    if (negative_ == other.negative_) {
        sum = normalized(negative_, a + b, scale, overflow);
    } else if (a >= b) {
        // Opposite signs: the larger magnitude keeps its sign.
        sum = normalized(negative_, a - b, scale, overflow);
    } else {
        sum = normalized(other.negative_, b - a, scale, overflow);
    }
    sum.overflowed_ = overflow || overflowed_ || other.overflowed_;
    return sum;
}

Amount Amount::operator-(const Amount& other) const { return *this + (-other); }

Amount Amount::operator-() const {
    Amount negated = from_parts(!negative_, mantissa_, scale_);
    negated.overflowed_ = overflowed_;
    return negated;
}

std::strong_ordering Amount::operator<=>(const Amount& other) const {
    if (negative_ != other.negative_) return negative_ ? std::strong_ordering::less : std::strong_ordering::greater;
    const auto magnitude = compare_magnitudes(mantissa_, scale_, other.mantissa_, other.scale_);
    return negative_ ? 0 <=> magnitude : magnitude;
}

std::string Amount::to_string() const {
    if (overflowed_) return std::string(kAmountOverflowMark);
    // Hundredths, rounded half to even when the amount carries more than two decimals.
    const Mantissa cents =
        scale_ <= 2 ? mantissa_ * pow10(2u - scale_) : divide_pow10_half_even(mantissa_, scale_ - 2u);
    std::string out = negative_ && cents != 0 ? "-" : "";
    out += digits_of(cents / 100);
    out += '.';
    const auto fraction = static_cast<unsigned>(cents % 100);
    out += static_cast<char>('0' + fraction / 10);
    out += static_cast<char>('0' + fraction % 10);
    return out;
}

}  // namespace veltora
