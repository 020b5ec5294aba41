#pragma once
// Which journal lines and documents belong to a member: by card number and by name.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "parsers/ledger_line.hpp"
#include "parsers/member_record.hpp"
#include "parsers/voucher_record.hpp"

namespace veltora {

// What the rules compare against, prepared once per member.
struct MemberKey {
    std::uint32_t card_number = 0;
    std::string card_text;          // card_number in decimal
    std::string name_key;           // trimmed, lower-cased name; empty matches nothing
    std::string name_key_1250;      // name_key as windows-1250 bytes, for the raw pre-check
    bool name_key_in_1250 = false;  // false: no windows-1250 text can contain name_key
    // For the raw pre-check: each windows-1250 byte's lower case as one byte, 0 where the lower
    // case is no single windows-1250 character.
    std::array<unsigned char, 256> lower_1250{};
    bool every_byte_lowers = false;  // no 0 in lower_1250 for bytes 1..255
};

MemberKey member_key(const MemberRecord& member);

// `text` holds `number` as a whole number: not preceded or followed by an ASCII digit, so
// card 7 is not found in "17" or "70".
bool contains_whole_number(std::string_view text, std::string_view number);

// The rules on decoded records: the line's or document's card number equals the member's,
// or its text holds the card number as a whole number, or its name text in lower case
// contains the member's name.
bool line_belongs(const LedgerLine& line, const MemberKey& key);
bool voucher_belongs(const VoucherRecord& voucher, const MemberKey& key);

// Cheap checks on the raw record bytes that never reject a record the rules above accept.
// They look only at the bytes the rules read and allocate nothing, so the full decode runs
// only for the few records that may belong to the member.
bool line_may_belong(std::span<const std::byte> ledger_record, const MemberKey& key);
bool voucher_may_belong(std::span<const std::byte> voucher_record, const MemberKey& key);

}  // namespace veltora
