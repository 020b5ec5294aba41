#pragma once
// Signed fixed-point decimal money: value = (negative ? -1 : 1) * mantissa * 10^-scale.
// The mantissa never exceeds 96 bits; scale is 0..28. Legacy amounts arrive with scale <= 2.
#include <compare>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace veltora {

// What an overflowed sum prints instead of digits ("overflow"): short enough for the 12-character
// amount columns, and no number, so a sum past the decimal range is never read as a value.
inline constexpr std::string_view kAmountOverflowMark = "DEPĂȘIRE";

class Amount {
public:
    using Mantissa = unsigned __int128;

    constexpr Amount() = default;
    // A value of zero is always stored without a sign.
    static Amount from_parts(bool negative, Mantissa mantissa, std::uint8_t scale);
    // Parses "-12.34", "100", "0.5"; for tests and tools. Returns zero on malformed text.
    static Amount parse(std::string_view text);

    bool negative() const { return negative_; }
    Mantissa mantissa() const { return mantissa_; }
    std::uint8_t scale() const { return scale_; }
    bool is_zero() const { return mantissa_ == 0; }
    // A sum whose magnitude reached 2^96 (about 7.9e28): its mantissa is stuck at 2^96 - 1 and
    // means nothing. Sticky: every sum or difference with an overflowed operand is overflowed.
    // Single conversions never set it (decoding saturates a value out of range, by design).
    bool overflowed() const { return overflowed_; }

    // Exact arithmetic. Results keep the larger scale of the two operands.
    Amount operator+(const Amount& other) const;
    Amount operator-(const Amount& other) const;
    Amount operator-() const;
    Amount& operator+=(const Amount& other) { return *this = *this + other; }
    Amount& operator-=(const Amount& other) { return *this = *this - other; }

    // Numeric comparison; the scale does not matter (2.5 == 2.50). An overflowed amount compares
    // by its saturated value.
    std::strong_ordering operator<=>(const Amount& other) const;
    bool operator==(const Amount& other) const { return (*this <=> other) == 0; }

    // Exactly two decimals, '.' separator, no grouping, leading '-' when negative; an overflowed
    // amount gives kAmountOverflowMark.
    std::string to_string() const;

private:
    bool negative_ = false;
    Mantissa mantissa_ = 0;
    std::uint8_t scale_ = 0;
    bool overflowed_ = false;
};

// Legacy money field: 8 bytes, little-endian IEEE 754 binary64, converted step by step
// to a 96-bit decimal and rounded half to even to two decimals. Never fails.
Amount decode_legacy_amount(std::span<const std::byte, 8> bytes);
// The same conversion from a double already in hand.
Amount amount_from_double(double value);

}  // namespace veltora
