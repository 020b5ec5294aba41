#include "analysis/member_match.hpp"

#include "parsers/ledger_line.hpp"
#include "parsers/voucher_record.hpp"

#include <array>
#include <cstddef>
#include <cstring>
#include <optional>
#include <string>

#include "encoding/legacy_fields.hpp"
#include "encoding/unicode.hpp"

namespace veltora {
namespace {

// Fields the membership rules read; offsets and widths are bytes within the record.

bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

// Lower-case mapping of windows-1250 texts done byte by byte. Built from the legacy text
// decoder and the Unicode case mapping themselves, so it cannot drift from them: a byte is
// foldable when the lower case of its character is again one windows-1250 character.
struct Windows1250Fold {
    std::array<std::string, 256> text;  // UTF-8 of each byte's character
    std::array<unsigned char, 256> lower{};
    std::array<bool, 256> foldable{};
};

Windows1250Fold build_fold() {
    Windows1250Fold fold;
    for (std::size_t b = 1; b < 256; ++b) {
        // Framed by letters so that white-space characters survive the decoder's trimming.
        const std::array<std::byte, 3> framed{std::byte{'A'}, static_cast<std::byte>(b), std::byte{'A'}};
        std::string decoded = decode_legacy_text(framed);
        if (decoded.size() >= 3 && decoded.front() == 'A' && decoded.back() == 'A')
            fold.text[b] = decoded.substr(1, decoded.size() - 2);
    }
    for (std::size_t b = 1; b < 256; ++b) {
        if (fold.text[b].empty()) continue;
        const std::string lower = unicode::to_lower(fold.text[b]);
        for (std::size_t c = 1; c < 256; ++c) {
            if (fold.text[c] == lower) {
                fold.lower[b] = static_cast<unsigned char>(c);
                fold.foldable[b] = true;
                break;
            }
        }
    }
    return fold;
}

const Windows1250Fold& windows1250_fold() {
    static const Windows1250Fold fold = build_fold();
    return fold;
}

// The bytes a text field decodes from: after leading 0x00/0x01 bytes, up to the next 0x00.
std::string_view text_region(std::span<const std::byte> record, std::size_t offset, std::size_t width) {
    const char* field = reinterpret_cast<const char*>(record.data()) + offset;
    std::size_t begin = 0;
    while (begin < width && (field[begin] == '\0' || field[begin] == '\x01')) ++begin;
    const void* terminator = std::memchr(field + begin, '\0', width - begin);
    const std::size_t end = terminator ? static_cast<std::size_t>(static_cast<const char*>(terminator) - field) : width;
    return {field + begin, end - begin};
}

bool has_byte_order_mark(std::string_view region) {
    return region.starts_with("\xEF\xBB\xBF") || region.starts_with("\xFF\xFE") || region.starts_with("\xFE\xFF");
}

// The region may decode to a text holding the card number as a whole number, or as a number
// written with leading zeros or a '+'. Digits are ASCII in every encoding a field can use, and
// no other byte decodes to one, so digits and their neighbours are seen as they will decode.
bool region_may_hold_card(std::string_view region, std::string_view card_text) {
    for (auto p = region.find(card_text); p != std::string_view::npos; p = region.find(card_text, p + 1)) {
        const std::size_t after = p + card_text.size();
        if (after < region.size() && is_ascii_digit(region[after])) continue;
        std::size_t q = p;
        while (q > 0 && region[q - 1] == '0') --q;
        if (q == 0 || !is_ascii_digit(region[q - 1])) return true;
    }
    return false;
}

// The region may decode to a text whose lower case contains the member's name: its bytes,
// lowered one by one, hold the name's windows-1250 bytes. One pass, nothing copied; most
// places fail on the name's first byte.
bool region_may_hold_name(std::string_view region, const MemberKey& key) {
    if (key.name_key.empty()) return false;
    if (has_byte_order_mark(region)) return true;  // UTF-8/UTF-16: left to the full rule
    const auto& lower = key.lower_1250;
    auto byte = [](char c) { return static_cast<unsigned char>(c); };
    if (!key.every_byte_lowers) {
        for (char c : region) {
            if (lower[byte(c)] == 0) return true;  // left to the full rule
        }
    }
    if (!key.name_key_in_1250) return false;
    const std::string_view name = key.name_key_1250;
    for (std::size_t at = 0; at + name.size() <= region.size(); ++at) {
        std::size_t matched = 0;
        while (matched < name.size() && lower[byte(region[at + matched])] == byte(name[matched])) ++matched;
        if (matched == name.size()) return true;
    }
    return false;
}

// name_key as windows-1250 bytes; nothing when some character has no windows-1250 byte.
std::optional<std::string> to_windows1250(std::string_view utf8) {
    const auto& fold = windows1250_fold();
    std::string bytes;
    while (!utf8.empty()) {
        bool found = false;
        for (std::size_t b = 1; b < 256 && !found; ++b) {
            const std::string& ch = fold.text[b];
            if (!ch.empty() && utf8.starts_with(ch)) {
                bytes.push_back(static_cast<char>(b));
                utf8.remove_prefix(ch.size());
                found = true;
            }
        }
        if (!found) return std::nullopt;
    }
    return bytes;
}

}  // namespace

MemberKey member_key(const MemberRecord& member) {
    MemberKey key;
    key.card_number = member.card_number;
    key.card_text = std::to_string(member.card_number);
    key.name_key = unicode::to_lower(unicode::trim(member.name));
    if (auto bytes = to_windows1250(key.name_key)) {
        key.name_key_1250 = std::move(*bytes);
        key.name_key_in_1250 = true;
    }
    const auto& fold = windows1250_fold();
    key.every_byte_lowers = true;
    for (std::size_t b = 1; b < 256; ++b) {
        key.lower_1250[b] = fold.foldable[b] ? fold.lower[b] : 0;
        key.every_byte_lowers = key.every_byte_lowers && fold.foldable[b];
    }
    return key;
}

bool contains_whole_number(std::string_view text, std::string_view number) {
    if (number.empty()) return false;
    for (auto p = text.find(number); p != std::string_view::npos; p = text.find(number, p + 1)) {
        const std::size_t after = p + number.size();
        const bool digit_before = p > 0 && is_ascii_digit(text[p - 1]);
        const bool digit_after = after < text.size() && is_ascii_digit(text[after]);
        if (!digit_before && !digit_after) return true;
    }
    return false;
}

namespace {

bool lower_contains_name(std::string_view text, const MemberKey& key) {
    return !key.name_key.empty() && unicode::to_lower(text).find(key.name_key) != std::string::npos;
}

}  // namespace

bool line_belongs(const LedgerLine& line, const MemberKey& key) {
    return (line.card_number && *line.card_number == key.card_number) ||
           contains_whole_number(line.partner_text, key.card_text) || lower_contains_name(line.partner_text, key);
}

bool voucher_belongs(const VoucherRecord& voucher, const MemberKey& key) {
    return (voucher.card_number && *voucher.card_number == key.card_number) ||
           contains_whole_number(voucher.card_reference, key.card_text) || lower_contains_name(voucher.payer_name, key);
}

bool line_may_belong(std::span<const std::byte> record, const MemberKey& key) {
    const auto partner = text_region(record, ledger_layout::kPartnerText, ledger_layout::kPartnerTextWidth);
    return region_may_hold_card(partner, key.card_text) || region_may_hold_name(partner, key);
}

bool voucher_may_belong(std::span<const std::byte> record, const MemberKey& key) {
    const auto card_reference =
        text_region(record, voucher_layout::kCardReference, voucher_layout::kCardReferenceWidth);
    const auto payer = text_region(record, voucher_layout::kPayerName, voucher_layout::kPayerNameWidth);
    return region_may_hold_card(card_reference, key.card_text) || region_may_hold_card(payer, key.card_text) ||
           region_may_hold_name(payer, key);
}

}  // namespace veltora
