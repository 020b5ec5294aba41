// Legacy money fields are binary64 values. They become decimals through a fixed step-by-step
// conversion (its rounding is visible in every amount shown), then round half to even to cents.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <optional>

#include "encoding/amount.hpp"

namespace veltora {
namespace {

using Mantissa = Amount::Mantissa;

constexpr Mantissa kMantissaLimit = Mantissa{1} << 96;
constexpr Mantissa kTopBit = Mantissa{1} << 95;
constexpr Mantissa kPrecisionLimit = Mantissa{1} << 52;  // what a binary64 significand carries
constexpr int kMinExponent = -28;

// The conversion runs for every amount of every journal line, so its loops avoid 128-bit
// division (a slow library call) and take runs of halvings at once; the result is exactly
// that of the one-step-at-a-time description.

// m / 10 (into m) and m % 10 for m below 2^96, in 64-bit steps.
Mantissa divide_by_10(Mantissa& m) {
    if (m <= UINT64_MAX) {
        const auto small = static_cast<std::uint64_t>(m);
        m = small / 10;
        return small % 10;
    }
    const auto high = static_cast<std::uint64_t>(m >> 32);  // < 2^64 because m < 2^96
    const auto low = static_cast<std::uint64_t>(m) & 0xFFFF'FFFFu;
    const std::uint64_t q_high = high / 10;
    const std::uint64_t rest = ((high % 10) << 32) | low;
    m = (Mantissa{q_high} << 32) | (rest / 10);
    return rest % 10;
}

int trailing_zero_bits(Mantissa m) {  // m != 0
    const auto low = static_cast<std::uint64_t>(m);
    if (low != 0) return std::countr_zero(low);
    return 64 + std::countr_zero(static_cast<std::uint64_t>(m >> 64));
}

struct Decimal {
    bool negative = false;
    Mantissa mantissa = 0;
    int exponent = 0;  // value = mantissa * 10^exponent
};

// Binary64 -> decimal with a 96-bit mantissa; nothing when the value does not fit.
std::optional<Decimal> to_decimal(bool negative, Mantissa m, int e) {
    int E = e;   // power of ten
    int F = -e;  // power of five; value = m * 10^E * 5^F
    while (F > 0) {
        if ((m & 1) == 0) {
            const int halvings = std::min(trailing_zero_bits(m), F);
            m >>= halvings;
            E += halvings;
            F -= halvings;
        } else if (m * 5 < kMantissaLimit) {
            m *= 5;  // stays odd
            --F;
        } else {
            m >>= 1;  // drops the lowest bit
            ++E;
            --F;
        }
    }
    while (F < 0) {
        if ((m & kTopBit) == 0) {
            m <<= 1;
            --E;
            ++F;
        } else if (2 * E > -F) {
            return std::nullopt;
        } else {
            m /= 5;  // only values near 2^96 and above get here
            ++F;
        }
    }
    while (E > 0) {
        m *= 10;
        if (m >= kMantissaLimit) return std::nullopt;
        --E;
    }
    while (E < kMinExponent) {
        const Mantissa remainder = divide_by_10(m);
        ++E;
        if (m == 0) {
            E = 0;
        } else if (remainder >= 5) {
            ++m;
        }
    }
    while (E < 0 && m >= kPrecisionLimit) {
        const Mantissa remainder = divide_by_10(m);
        ++E;
        if (remainder >= 5) ++m;
    }
    while (E < 0 && m != 0) {
        Mantissa shorter = m;
        if (divide_by_10(shorter) != 0) break;
        m = shorter;
        ++E;
    }
    return Decimal{negative, m, E};
}

Amount round_to_cents(const Decimal& d) {
    const int scale = -d.exponent;
    if (scale <= 2) return Amount::from_parts(d.negative, d.mantissa, static_cast<std::uint8_t>(scale));
    Mantissa divisor = 1;
    for (int i = 0; i < scale - 2; ++i) divisor *= 10;
    // With a negative exponent the mantissa is at most 2^52, so 64-bit arithmetic does when
    // the divisor fits too.
    Mantissa q = 0;
    Mantissa r = 0;
    if (d.mantissa <= UINT64_MAX && divisor <= UINT64_MAX) {
        q = static_cast<std::uint64_t>(d.mantissa) / static_cast<std::uint64_t>(divisor);
        r = static_cast<std::uint64_t>(d.mantissa) % static_cast<std::uint64_t>(divisor);
    } else {
        q = d.mantissa / divisor;
        r = d.mantissa - q * divisor;
    }
    const Mantissa half = 5 * (divisor / 10);
    if (r > half || (r == half && (q & 1) != 0)) ++q;
    return Amount::from_parts(d.negative, q, 2);
}

}  // namespace

Amount amount_from_double(double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const bool negative = (bits >> 63) != 0;
    const auto biased_exponent = static_cast<int>((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    if (biased_exponent == 0x7FF) return {};               // NaN, infinities
    if (biased_exponent == 0 && fraction == 0) return {};  // +-0
    const bool subnormal = biased_exponent == 0;
    const Mantissa m = subnormal ? fraction : fraction | (std::uint64_t{1} << 52);
    const int e = subnormal ? -1074 : biased_exponent - 1075;
    const auto decimal = to_decimal(negative, m, e);
    if (!decimal) return {};
    return round_to_cents(*decimal);
}

Amount decode_legacy_amount(std::span<const std::byte, 8> bytes) {
    std::uint64_t bits = 0;
    for (int i = 7; i >= 0; --i)
        bits = (bits << 8) | std::to_integer<std::uint64_t>(bytes[static_cast<std::size_t>(i)]);
    return amount_from_double(std::bit_cast<double>(bits));
}

}  // namespace veltora
