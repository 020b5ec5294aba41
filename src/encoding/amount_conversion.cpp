// Legacy money fields are binary64 values. They become decimals through a fixed step-by-step
// conversion (its rounding is visible in every amount shown), then round half to even to cents.
#include <bit>
#include <cstring>
#include <optional>

#include "encoding/amount.hpp"

namespace veltora {
namespace {

using Mantissa = Amount::Mantissa;

constexpr Mantissa kMantissaLimit = Mantissa{1} << 96;
constexpr Mantissa kTopBit = Mantissa{1} << 95;
constexpr Mantissa kPrecisionLimit = Mantissa{1} << 52;  // what a binary64 significand carries
constexpr int kMinExponent = -28;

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
            m >>= 1;
            ++E;
        } else if (m * 5 < kMantissaLimit) {
            m *= 5;
        } else {
            m >>= 1;  // drops the lowest bit
            ++E;
        }
        --F;
    }
    while (F < 0) {
        if ((m & kTopBit) == 0) {
            m <<= 1;
            --E;
            ++F;
        } else if (2 * E > -F) {
            return std::nullopt;
        } else {
            m /= 5;
            ++F;
        }
    }
    while (E > 0) {
        m *= 10;
        if (m >= kMantissaLimit) return std::nullopt;
        --E;
    }
    while (E < kMinExponent) {
        const Mantissa remainder = m % 10;
        m /= 10;
        ++E;
        if (m == 0) {
            E = 0;
        } else if (remainder >= 5) {
            ++m;
        }
    }
    while (E < 0 && m >= kPrecisionLimit) {
        const Mantissa remainder = m % 10;
        m /= 10;
        ++E;
        if (remainder >= 5) ++m;
    }
    while (E < 0 && m % 10 == 0 && m != 0) {
        m /= 10;
        ++E;
    }
    return Decimal{negative, m, E};
}

Amount round_to_cents(const Decimal& d) {
    const int scale = -d.exponent;
    if (scale <= 2) return Amount::from_parts(d.negative, d.mantissa, static_cast<std::uint8_t>(scale));
    const int k = scale - 2;
    Mantissa divisor = 1;
    for (int i = 0; i < k; ++i) divisor *= 10;
    Mantissa q = d.mantissa / divisor;
    const Mantissa r = d.mantissa - q * divisor;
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
    if (biased_exponent == 0x7FF) return {};             // NaN, infinities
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
    for (int i = 7; i >= 0; --i) bits = (bits << 8) | std::to_integer<std::uint64_t>(bytes[static_cast<std::size_t>(i)]);
    return amount_from_double(std::bit_cast<double>(bits));
}

}  // namespace veltora
