// CNP numbers, date triples and little-endian integers of legacy records.
#include "encoding/legacy_fields.hpp"

#include <array>
#include <bit>
#include <chrono>
#include <cmath>

#include <fmt/format.h>

#include "encoding/amount.hpp"

namespace veltora {
namespace {

// Little-endian unsigned integer of `width` bytes. Bytes past the end of the record read as
// zero, so a short record can never make a decoder read out of bounds.
std::uint64_t read_le(std::span<const std::byte> record, std::size_t offset, std::size_t width) {
    std::uint64_t value = 0;
    // Starts at the highest byte, so each shift makes room for the next lower one: bytes 34 12
    // (hex) give 0x12, then 0x1234. The test comes before the decrement, which lets the unsigned
    // index stop cleanly after 0.
    for (std::size_t i = width; i-- > 0;) {
        const std::size_t at = offset + i;
        const auto byte = at < record.size() ? std::to_integer<std::uint64_t>(record[at]) : 0;
        value = (value << 8) | byte;
    }
    return value;
}

// Supplies the fixed eight bytes that the binary64 decoders require, with zeros past the end of
// the record as in read_le.
std::array<std::byte, 8> eight_bytes_at(std::span<const std::byte> record, std::size_t offset) {
    std::array<std::byte, 8> out{};
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (offset + i < record.size()) out[i] = record[offset + i];
    }
    return out;
}

// Both limits have 13 digits, so any accepted value prints as 13 digits. They also lie far below
// 2^53, where binary64 holds each integer exactly.
constexpr double kMinCnp = 1'000'000'000'000.0;
constexpr double kMaxCnp = 9'000'000'000'000.0;

}  // namespace

std::string decode_cnp(std::span<const std::byte, 8> bytes) {
    const double value = std::bit_cast<double>(read_le(bytes, 0, 8));
    if (!(value >= kMinCnp && value <= kMaxCnp)) return {};  // also rejects NaN
    // Nearest integer, ties to even (the default floating-point rounding mode).
    return fmt::format("{}", static_cast<std::uint64_t>(std::nearbyint(value)));
}

// Pads with zeros, so 5 March 2024 gives 2024-03-05; fmt prints std::uint8_t as a number, not a
// character.
std::string LegacyDate::iso_text() const { return fmt::format("{:04}-{:02}-{:02}", year, month, day); }

std::optional<LegacyDate> decode_date_triple(std::uint8_t day, std::uint8_t month, std::uint16_t year,
                                             std::uint16_t min_year, std::uint16_t max_year) {
    if (year < min_year || year > max_year) return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year{year}, std::chrono::month{month}, std::chrono::day{day}};
    // Checks the month and the day against that month's length, leap years included: 29 February
    // passes for 2024 but not for 2023.
    if (!date.ok()) return std::nullopt;
    return LegacyDate{year, month, day};
}

std::uint8_t read_u8(std::span<const std::byte> record, std::size_t offset) {
    return static_cast<std::uint8_t>(read_le(record, offset, 1));
}
std::uint16_t read_u16le(std::span<const std::byte> record, std::size_t offset) {
    return static_cast<std::uint16_t>(read_le(record, offset, 2));
}
std::uint32_t read_u32le(std::span<const std::byte> record, std::size_t offset) {
    return static_cast<std::uint32_t>(read_le(record, offset, 4));
}
std::int32_t read_i32le(std::span<const std::byte> record, std::size_t offset) {
    // Reinterprets the bits as two's complement, so FF FF FF FF reads as -1.
    return static_cast<std::int32_t>(read_u32le(record, offset));
}

std::string text_at(std::span<const std::byte> record, std::size_t offset, std::size_t width) {
    // Must come first: beyond the end, record.size() - offset would wrap around. A field that is
    // only partly inside is cut, so width 30 at offset 90 of a 100-byte record decodes 10 bytes.
    if (offset >= record.size()) return {};
    return decode_legacy_text(record.subspan(offset, std::min(width, record.size() - offset)));
}

Amount amount_at(std::span<const std::byte> record, std::size_t offset) {
    const auto bytes = eight_bytes_at(record, offset);
    return decode_legacy_amount(bytes);
}

// If the record ends inside the field, the missing top byte becomes zero. That leaves a tiny
// exponent, so the value falls below kMinCnp and the result is empty.
std::string cnp_at(std::span<const std::byte> record, std::size_t offset) {
    const auto bytes = eight_bytes_at(record, offset);
    return decode_cnp(bytes);
}

}  // namespace veltora
