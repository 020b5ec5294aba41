// Fixed-width text fields of legacy records. The legacy program wrote windows-1250; a few
// fields were later filled by tools that wrote UTF-8 or UTF-16 with a byte-order mark.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>

#include <unicode/utf16.h>

#include "encoding/legacy_fields.hpp"
#include "encoding/unicode.hpp"

namespace veltora {
namespace {

// Bytes 0x80..0xFF of windows-1250 as the WHATWG Encoding Standard defines it (index-windows-1250).
// The bytes the code page leaves unassigned (0x81, 0x83, 0x88, 0x90, 0x98) map to the C1 control
// of the same value, so every byte decodes to exactly one character.
constexpr std::array<char16_t, 128> kWindows1250High = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x0088, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,  // 88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,  // 98
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,  // A0
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,  // A8
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,  // B8
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,  // C0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,  // C8
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,  // D0
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,  // D8
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,  // E0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,  // E8
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,  // F0
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,  // F8
};

std::string_view as_chars(std::span<const std::byte> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Bytes whose windows-1250 character is White_Space (ASCII's six and 0xA0, no-break space),
// taken from the table and the Unicode trimming itself so the two cannot disagree.
const std::array<bool, 256>& windows_1250_white_space() {
    static const std::array<bool, 256> white = [] {
        std::array<bool, 256> table{};
        for (unsigned b = 1; b < 256; ++b) {
            std::string character;
            unicode::append_code_point(character, b < 0x80 ? b : kWindows1250High[b - 0x80]);
            table[b] = unicode::trimmed_view(character).empty();
        }
        return table;
    }();
    return white;
}

// Decoded and trimmed in one pass: each byte is exactly one character, so dropping white-space
// bytes at both ends is the same as trimming the decoded text, and most fields, plain ASCII
// padded with spaces, become one copy of their bytes.
std::string decode_windows_1250_trimmed(std::span<const std::byte> bytes) {
    const auto& white = windows_1250_white_space();
    std::size_t begin = 0, end = bytes.size();
    while (begin < end && white[std::to_integer<unsigned>(bytes[begin])]) ++begin;
    while (end > begin && white[std::to_integer<unsigned>(bytes[end - 1])]) --end;
    bytes = bytes.subspan(begin, end - begin);

    unsigned any_high_bit = 0;  // a plain OR over every byte, which the compiler vectorises
    for (std::byte b : bytes) any_high_bit |= std::to_integer<unsigned>(b);
    if (any_high_bit < 0x80) return std::string(as_chars(bytes));

    std::string out;
    out.reserve(bytes.size() * 2);
    for (std::byte b : bytes) {
        const auto value = std::to_integer<unsigned>(b);
        if (value < 0x80) {
            out.push_back(static_cast<char>(value));
        } else {
            unicode::append_code_point(out, kWindows1250High[value - 0x80]);
        }
    }
    return out;
}

// Unpaired surrogates and an odd trailing byte become U+FFFD.
std::string decode_utf16(std::span<const std::byte> bytes, bool big_endian) {
    std::u16string units;
    units.reserve(bytes.size() / 2);
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto first = std::to_integer<char16_t>(bytes[i]);
        const auto second = std::to_integer<char16_t>(bytes[i + 1]);
        units.push_back(big_endian ? static_cast<char16_t>(first << 8 | second)
                                   : static_cast<char16_t>(second << 8 | first));
    }
    std::string out;
    out.reserve(units.size() * 2);
    const auto length = static_cast<int32_t>(units.size());
    for (int32_t i = 0; i < length;) {
        UChar32 cp = 0;
// ICU's iteration macros mix signed and unsigned arithmetic by design.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wsign-conversion"
        U16_NEXT(units.data(), i, length, cp);
#pragma GCC diagnostic pop
        // A lone surrogate becomes U+FFFD there.
        unicode::append_code_point(out, static_cast<char32_t>(cp));
    }
    if (bytes.size() % 2 != 0) unicode::append_code_point(out, U'\uFFFD');
    return out;
}

bool starts_with(std::span<const std::byte> bytes, std::initializer_list<unsigned> prefix) {
    if (bytes.size() < prefix.size()) return false;
    std::size_t i = 0;
    for (unsigned p : prefix) {
        if (std::to_integer<unsigned>(bytes[i++]) != p) return false;
    }
    return true;
}

// Texts marked as UTF-8 or UTF-16; nothing for the usual windows-1250.
std::optional<std::string> decode_by_mark(std::span<const std::byte> bytes) {
    if (starts_with(bytes, {0xEF, 0xBB, 0xBF})) return unicode::sanitize_utf8(as_chars(bytes.subspan(3)));
    if (starts_with(bytes, {0xFF, 0xFE})) return decode_utf16(bytes.subspan(2), false);
    if (starts_with(bytes, {0xFE, 0xFF})) return decode_utf16(bytes.subspan(2), true);
    return std::nullopt;
}

// Leading 0x00/0x01 bytes are filler; the text then runs to the next 0x00 terminator.
std::span<const std::byte> text_bytes(std::span<const std::byte> field) {
    std::size_t begin = 0;
    while (begin < field.size() && std::to_integer<unsigned>(field[begin]) <= 0x01) ++begin;
    if (begin == field.size()) return {};  // all filler (or an empty field, whose data may be null)
    const auto* terminator = std::memchr(field.data() + begin, 0, field.size() - begin);
    const std::size_t end =
        terminator ? static_cast<std::size_t>(static_cast<const std::byte*>(terminator) - field.data()) : field.size();
    return field.subspan(begin, end - begin);
}

bool is_marked(std::span<const std::byte> text) {
    return starts_with(text, {0xEF, 0xBB, 0xBF}) || starts_with(text, {0xFF, 0xFE}) || starts_with(text, {0xFE, 0xFF});
}

}  // namespace

bool legacy_text_may_contain(std::span<const std::byte> field, std::string_view ascii_upper) {
    constexpr unsigned kSharpS = 0xDF;  // ß in windows-1250
    const auto text = text_bytes(field);
    if (is_marked(text)) return true;
    if (std::any_of(text.begin(), text.end(), [](std::byte b) { return std::to_integer<unsigned>(b) == kSharpS; }))
        return true;
    const auto upper_equal = [](std::byte b, char key) {
        const auto value = std::to_integer<unsigned>(b);
        return (value >= 'a' && value <= 'z' ? value - 'a' + 'A' : value) == static_cast<unsigned char>(key);
    };
    return std::search(text.begin(), text.end(), ascii_upper.begin(), ascii_upper.end(), upper_equal) != text.end() ||
           ascii_upper.empty();
}

std::string decode_legacy_text(std::span<const std::byte> field) {
    const auto text = text_bytes(field);
    if (text.empty()) return {};
    auto marked = decode_by_mark(text);
    if (!marked) return decode_windows_1250_trimmed(text);
    std::string& decoded = *marked;
    const std::string_view trimmed = unicode::trimmed_view(decoded);
    if (trimmed.size() == decoded.size()) return std::move(decoded);
    return std::string(trimmed);
}

}  // namespace veltora
