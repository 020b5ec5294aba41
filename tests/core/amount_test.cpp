/*
 * Checks how money amounts are decoded from eight-byte doubles, parsed, compared, added and
 * printed with two decimals. Tables pin the edge cases, then a seeded random run compares
 * amount_from_double with reference_conversion, a slow second derivation that works on the raw
 * bits and uses Amount only to print its result. Because to_string rounds, the sign, scale,
 * equality and overflow mark are asked for separately where the text could hide a difference. The
 * tests share no state and need no order.
 */
#include "encoding/amount.hpp"

#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include <gtest/gtest.h>

namespace veltora {
namespace {

std::array<std::byte, 8> le_bytes(double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    std::array<std::byte, 8> out{};
    // The shift puts the lowest byte first whatever the host's byte order; the cast keeps just the
    // low eight bits.
    for (std::size_t i = 0; i < 8; ++i) out[i] = static_cast<std::byte>(bits >> (8 * i));
    return out;
}

TEST(AmountTest, LegacyBytesDecodeWithHalfEvenCents) {
    struct Case {
        double stored;
        const char* shown;
    };
    const Case cases[] = {
        {1234.5, "1234.50"},
        {0.125, "0.12"},  // exact binary tie: to even
        {0.135, "0.14"},  // 0.13500000000000000888 -> 0.135 -> tie -> even
        {-12.345, "-12.34"},
        {2.675, "2.68"},  // held as 2.67499999999999982236431605997495353221893310546875
        {0.005, "0.00"},
        {0.015, "0.02"},
        {1e300, "0.00"},
        {std::numeric_limits<double>::quiet_NaN(), "0.00"},
        {std::numeric_limits<double>::infinity(), "0.00"},
        {-std::numeric_limits<double>::infinity(), "0.00"},
        {-0.0, "0.00"},
        {1e-30, "0.00"},
        {std::numeric_limits<double>::denorm_min(), "0.00"},
        {99999999999999.99, "100000000000000.00"},  // beyond binary64 precision
        {1e28, "9999999999999999583119736832.00"},  // integers keep every binary digit
        {1e29, "0.00"},                             // beyond 96 bits
        {123456789.01, "123456789.01"},
        {-0.004, "0.00"},  // rounds to zero, which has no sign
    };
    for (const auto& c : cases) {
        const auto bytes = le_bytes(c.stored);
        const Amount a = decode_legacy_amount(bytes);
        EXPECT_EQ(a.to_string(), c.shown) << c.stored;
        // Equality ignores the scale, so a result left with more than two decimals has to be
        // caught here.
        EXPECT_LE(a.scale(), 2) << c.stored;
        EXPECT_EQ(amount_from_double(c.stored), a) << c.stored;
    }
}

// The conversion written out one step at a time, exactly as documented, to check the
// production code (which takes shortcuts for speed) against it.
std::string reference_conversion(double value) {
    using M = unsigned __int128;
    const M limit = M{1} << 96;
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const bool negative = bits >> 63;
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    if (biased == 0x7FF || (biased == 0 && fraction == 0)) return "0.00";
    // Normal values get the implicit 53rd bit; subnormals have none and share the exponent -1074.
    // The value is now m * 2^e.
    M m = biased == 0 ? fraction : fraction | (std::uint64_t{1} << 52);
    int e = biased == 0 ? -1074 : biased - 1075;
    // From here the value is m * 10^E * 5^F, since 10^e * 5^-e is 2^e. The next two loops bring F
    // to 0, leaving a plain decimal. For 0.125, m is 2^52 and E is -55: 52 halvings give m = 1, E
    // = -3, F = 3, and three multiplications by 5 give 125 * 10^-3.
    int E = e, F = -e;
    while (F > 0) {
        if (m % 2 == 0) {
            m /= 2;
            ++E;
            --F;
        } else if (m * 5 < limit) {
            m *= 5;
            --F;
        } else {
            // An odd m too large to multiply by 5 loses its lowest bit; this is the one inexact
            // step of the loop.
            m /= 2;
            ++E;
            --F;
        }
    }
    while (F < 0) {
        // Bit 95 clear means m can double and stay below 2^96. E and -F stay equal here, so once m
        // is full the remaining factor is 2^E, at least 2, and the value is out of range. 1e29
        // ends that way, with E = 1.
        if ((m & (M{1} << 95)) == 0) {
            m *= 2;
            --E;
            ++F;
        } else if (2 * E > -F)
            return "0.00";
        else {
            m /= 5;
            ++F;
        }
    }
    while (E > 0) {
        m *= 10;
        if (m >= limit) return "0.00";
        --E;
    }
    // At most 28 decimals are kept. Digits go one at a time, each rounding half up on the digit
    // just dropped; once m reaches 0, E is cleared to end the loop.
    while (E < -28) {
        const M r = m % 10;
        m /= 10;
        ++E;
        if (m == 0)
            E = 0;
        else if (r >= 5)
            ++m;
    }
    // Digits beyond a double's precision are dropped until m is below 2^52. 99999999999999.99 is
    // held as 99999999999999.984375; it shrinks to 9999999999999998 at E = -2, and dropping the 8
    // rounds up to 10^15 at E = -1, hence 100000000000000.00.
    while (E < 0 && m >= (M{1} << 52)) {
        const M r = m % 10;
        m /= 10;
        ++E;
        if (r >= 5) ++m;
    }
    // Without trailing zeros the scale shows whether a third decimal really exists.
    while (E < 0 && m % 10 == 0) {
        m /= 10;
        ++E;
    }
    int scale = -E;
    if (scale > 2) {
        M p = 1;
        for (int i = 0; i < scale - 2; ++i) p *= 10;
        M q = m / p;
        const M r = m - q * p;
        // p is at least 10, so h is exactly half of it. For 0.135, m = 135 and p = 10 give q = 13
        // and r = 5: a tie with q odd, so 14.
        const M h = 5 * (p / 10);
        if (r > h || (r == h && q % 2 == 1)) ++q;
        m = q;
        scale = 2;
    }
    return Amount::from_parts(negative, m, static_cast<std::uint8_t>(scale)).to_string();
}

TEST(AmountTest, MatchesTheStepByStepConversion) {
    std::mt19937_64 random(20211);
    std::uniform_int_distribution<std::int64_t> cents(-10'000'000'000, 10'000'000'000);
    // Random bit patterns spread evenly over the exponents, so few land in the decimal range; wide
    // adds full 53-bit mantissas that stay below 2^82. The thousandths supply the ties at the
    // third decimal.
    for (int i = 0; i < 20000; ++i) {
        const double money = static_cast<double>(cents(random)) / 100.0;  // typical stored amounts
        const double thousandths = static_cast<double>(cents(random)) / 1000.0;
        const double any = std::bit_cast<double>(random());  // any bit pattern at all
        const double wide = std::ldexp(static_cast<double>(random() >> 11), static_cast<int>(random() % 160) - 130);
        for (double value : {money, thousandths, any, wide, -wide}) {
            ASSERT_EQ(amount_from_double(value).to_string(), reference_conversion(value)) << std::hexfloat << value;
        }
    }
}

// Asks negative() directly, because a small negative amount also prints as 0.00. -0.006 rounds to
// -0.01 and keeps its sign.
TEST(AmountTest, DecodedZeroCarriesNoSign) {
    EXPECT_FALSE(amount_from_double(-0.0).negative());
    EXPECT_FALSE(amount_from_double(-0.004).negative());
    EXPECT_TRUE(amount_from_double(-0.006).negative());
}

TEST(AmountTest, ScaleDoesNotChangeTheValue) {
    const Amount a = amount_from_double(1234.5);
    EXPECT_EQ(a, Amount::parse("1234.50"));
    EXPECT_EQ(Amount::parse("2.5"), Amount::parse("2.500"));
    EXPECT_EQ(Amount::from_parts(false, 25, 1), Amount::from_parts(false, 2500, 3));
}

TEST(AmountTest, ComparesNumerically) {
    struct Case {
        const char* a;
        const char* b;
        std::strong_ordering expected;
    };
    // The last two rows sit at the edges: 28 decimals against zero, and a right side of 30 digits,
    // more than a 96-bit mantissa holds, which must still compare as smaller.
    const Case cases[] = {
        {"1.5", "1.49", std::strong_ordering::greater},
        {"-1.5", "-1.49", std::strong_ordering::less},
        {"-0.01", "0", std::strong_ordering::less},
        {"0", "-0", std::strong_ordering::equal},
        {"10", "9.999", std::strong_ordering::greater},
        {"0.0000000000000000000000000001", "0", std::strong_ordering::greater},
        {"79228162514264337593543950335", "79228162514264337593543950334.9", std::strong_ordering::greater},
    };
    for (const auto& c : cases) EXPECT_EQ(Amount::parse(c.a) <=> Amount::parse(c.b), c.expected) << c.a << " " << c.b;
}

TEST(AmountTest, AddsAndSubtractsExactly) {
    struct Case {
        const char* a;
        const char* b;
        const char* sum;
        const char* difference;
    };
    const Case cases[] = {
        {"0.10", "0.20", "0.30", "-0.10"}, {"100", "0.01", "100.01", "99.99"}, {"-5.25", "2.5", "-2.75", "-7.75"},
        {"-1", "-1", "-2.00", "0.00"},     {"12.345", "0", "12.34", "12.34"},  // printed half to even
    };
    for (const auto& c : cases) {
        const Amount a = Amount::parse(c.a);
        const Amount b = Amount::parse(c.b);
        EXPECT_EQ((a + b).to_string(), c.sum) << c.a << " + " << c.b;
        EXPECT_EQ((a - b).to_string(), c.difference) << c.a << " - " << c.b;
    }
    // A tenth added ten times is exactly one (no binary drift).
    Amount total;
    for (int i = 0; i < 10; ++i) total += Amount::parse("0.1");
    EXPECT_EQ(total, Amount::parse("1"));
    // Equal amounts of different scales must cancel to a zero without a sign.
    EXPECT_FALSE((Amount::parse("3.10") - Amount::parse("3.1")).negative());
}

TEST(AmountTest, ParseRejectsMalformedText) {
    // Malformed text gives zero, so a caller cannot tell it from a real "0". The last entry has 29
    // decimals, one more than the 28 accepted in the comparison test.
    for (const char* text : {"", "-", "1.2.3", "12a", "1e5", " 1", "1.00000000000000000000000000001"})
        EXPECT_TRUE(Amount::parse(text).is_zero()) << text;
    EXPECT_EQ(Amount::parse("+7").to_string(), "7.00");
    EXPECT_EQ(Amount::parse(".5").to_string(), "0.50");
}

TEST(AmountTest, FormatsTwoDecimals) {
    struct Case {
        Amount a;
        const char* shown;
    };
    // Ties go to even on the magnitude: -0.125 prints -0.12. -0.001 is not zero, yet prints
    // without a minus.
    const Case cases[] = {
        {Amount{}, "0.00"},
        {Amount::from_parts(true, 5, 0), "-5.00"},
        {Amount::from_parts(false, 7, 2), "0.07"},
        {Amount::from_parts(true, 125, 3), "-0.12"},
        {Amount::from_parts(false, 135, 3), "0.14"},
        {Amount::from_parts(true, 1, 3), "0.00"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.a.to_string(), c.shown);
}

// Sums past 2^96 - 1 (about 7.9e28) are marked rather than shown as the saturated number, and
// stay marked whatever is added after; sums that come near the limit without reaching it do not.
TEST(AmountTest, SumsPastTheDecimalRangeAreMarkedForGood) {
    const Amount big = amount_from_double(7.9e28);
    ASSERT_FALSE(big.overflowed());  // a single conversion near the limit is a value
    // The largest 96-bit mantissa, 79228162514264337593543950335; adding 1 must overflow.
    const Amount limit_minus_one = Amount::from_parts(false, (Amount::Mantissa{1} << 96) - 1, 0);

    struct Case {
        const char* name;
        Amount sum;
        bool overflowed;
    };
    const Amount twice = big + big;
    // The rows that subtract from twice come back into range numerically, so they fail if the mark
    // is worked out from the current value instead of being carried along.
    const Case cases[] = {
        {"7.9e28 + 7.9e28", twice, true},
        {"then - 7.9e28", twice - big, true},
        {"then - 7.9e28 twice (back to zero)", twice - big - big, true},
        {"negated", -twice, true},
        {"-7.9e28 - 7.9e28", -big - big, true},
        {"overflowed on the right", Amount::parse("1") + twice, true},
        {"(2^96 - 1) - 0.01 gives up decimals, not range", limit_minus_one - Amount::parse("0.01"), false},
        {"(2^96 - 1) + 1", limit_minus_one + Amount::parse("1"), true},
        {"7.9e28 - 7.9e28", big - big, false},
        {"7.9e28 + 1", big + Amount::parse("1"), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.sum.overflowed(), c.overflowed) << c.name;
        if (c.overflowed) {
            EXPECT_EQ(c.sum.to_string(), kAmountOverflowMark) << c.name;
        } else {
            EXPECT_NE(c.sum.to_string(), kAmountOverflowMark) << c.name;
        }
    }
    // A single conversion of a value past the range saturates and is not marked (by design).
    EXPECT_FALSE(amount_from_double(1e29).overflowed());
}

}  // namespace
}  // namespace veltora
