#pragma once
// Decoders for the field kinds found in legacy records: code-page texts, CNP numbers,
// day/month/year triples and little-endian integers at any (unaligned) offset.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace veltora {

// Text field: skips leading 0x00/0x01, stops at the next 0x00, honours UTF-8/UTF-16 byte-order
// marks (malformed sequences become U+FFFD), otherwise windows-1250; trims White_Space.
std::string decode_legacy_text(std::span<const std::byte> field);

// Whether unicode::to_upper(decode_legacy_text(field)) may contain `ascii_upper`, a text of ASCII
// bytes without a-z; false only where the bytes alone show it cannot, so a search skips decoding
// the records it cannot match. Windows-1250 decodes an ASCII byte to itself and every other byte
// to a character outside ASCII whose upper case stays outside ASCII, except ß ("SS"): so the text
// can hold the key only among its own ASCII bytes, upper-cased. A text holding ß, or marked as
// UTF-8 or UTF-16, always may.
bool legacy_text_may_contain(std::span<const std::byte> field, std::string_view ascii_upper);

// 13-digit personal numeric code stored as binary64; empty when outside [1e12, 9e12] or NaN.
std::string decode_cnp(std::span<const std::byte, 8> bytes);

struct LegacyDate {
    std::uint16_t year = 0;
    std::uint8_t month = 0;  // 1..12
    std::uint8_t day = 0;    // 1..31, always a real calendar date
    auto operator<=>(const LegacyDate&) const = default;
    // "YYYY-MM-DD"
    std::string iso_text() const;
};

// A real proleptic Gregorian date with year inside [min_year, max_year], else nothing.
std::optional<LegacyDate> decode_date_triple(std::uint8_t day, std::uint8_t month, std::uint16_t year,
                                             std::uint16_t min_year, std::uint16_t max_year);

// Little-endian readers over a record; offsets are bytes from the start of the record.
std::uint8_t read_u8(std::span<const std::byte> record, std::size_t offset);
std::uint16_t read_u16le(std::span<const std::byte> record, std::size_t offset);
std::uint32_t read_u32le(std::span<const std::byte> record, std::size_t offset);
std::int32_t read_i32le(std::span<const std::byte> record, std::size_t offset);

// Field views used by the record decoders.
std::string text_at(std::span<const std::byte> record, std::size_t offset, std::size_t width);
class Amount;
Amount amount_at(std::span<const std::byte> record, std::size_t offset);
std::string cnp_at(std::span<const std::byte> record, std::size_t offset);

}  // namespace veltora
