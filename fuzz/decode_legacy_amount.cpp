// Money fields: 8 bytes of little-endian binary64 to a two-decimal amount.
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <string>

#include "decoded_checks.hpp"

using namespace veltora;

VELTORA_FUZZ_TARGET(decode_legacy_amount) {
    std::array<std::byte, 8> bytes{};  // shorter inputs are zero-padded, longer ones cut
    std::memcpy(bytes.data(), data, std::min(size, bytes.size()));
    const Amount amount = decode_legacy_amount(bytes);
    fuzz::check_legacy_amount(amount);

    // Within the range where binary64 still resolves cents, the amount is the stored number
    // rounded to cents, give or take the rounding to 16 significant digits that comes first
    // (459.37499999999949 becomes 459.375, then 459.38); outside what 96 bits can hold it is zero.
    const double value = std::bit_cast<double>(bytes);  // the machine is little-endian like the files
    if (std::isfinite(value) && std::fabs(value) < 1e13) {
        const double shown = std::stod(amount.to_string());
        VELTORA_FUZZ_CHECK(std::fabs(shown - value) <= 0.005 + std::fabs(value) * 5e-15);
    }
    if (!std::isfinite(value) || std::fabs(value) >= 1e29) VELTORA_FUZZ_CHECK(amount.is_zero());
    return 0;
}
