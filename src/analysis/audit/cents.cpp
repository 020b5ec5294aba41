#include "analysis/audit/cents.hpp"

namespace veltora::audit {
namespace {

constexpr Amount::Mantissa kMantissaLimit = Amount::Mantissa{1} << 96;

}  // namespace

Cents cents_of(const Amount& amount) {
    Amount::Mantissa m = amount.mantissa();
    for (std::uint8_t s = amount.scale(); s < 2; ++s) m *= 10;
    const auto magnitude = static_cast<Cents>(m);
    return amount.negative() ? -magnitude : magnitude;
}

Amount amount_of(Cents cents) {
    const bool negative = cents < 0;
    auto magnitude = static_cast<Amount::Mantissa>(negative ? -cents : cents);
    if (magnitude < kMantissaLimit) return Amount::from_parts(negative, magnitude, 2);
    // Past 2^96 hundredths (about 7.9e26): in pieces that fit (at most about a hundred), added the
    // way Amount adds; past 2^96 whole units no Amount holds it.
    const Amount::Mantissa piece = kMantissaLimit - 1;
    if (magnitude / 100 >= kMantissaLimit) {
        const Amount most = Amount::from_parts(negative, piece, 0);
        return most + most;
    }
    Amount sum;
    while (magnitude > piece) {
        sum += Amount::from_parts(negative, piece, 2);
        magnitude -= piece;
    }
    return sum + Amount::from_parts(negative, magnitude, 2);
}

}  // namespace veltora::audit
