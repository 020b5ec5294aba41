// CONTURI.WOK (chart of accounts, 92-byte records) and GIRANT.WOK (guarantors, 324-byte records).
// Offsets are bytes from the start of the record.
#include "parsers/registers.hpp"

#include "encoding/legacy_fields.hpp"
#include "encoding/unicode.hpp"

namespace veltora {
namespace {

namespace account {
constexpr std::size_t kCode = 0, kCodeWidth = 14;
constexpr std::size_t kKind = 14;  // one byte, Latin-1
constexpr std::size_t kName = 15, kNameWidth = 31;
constexpr std::size_t kOpeningDebit = 46;
constexpr std::size_t kOpeningCredit = 54;
constexpr std::size_t kTurnoverDebit = 62;
constexpr std::size_t kTurnoverCredit = 70;
constexpr std::size_t kClosingBalance = 78;
}  // namespace account

namespace guarantor {
constexpr std::size_t kName = 0, kNameWidth = 26;
constexpr std::size_t kContractNumber = 26;  // u32
constexpr std::size_t kMemberRef = 30;       // u32: a member's card number or member code
constexpr std::size_t kOccupation = 52, kOccupationWidth = 14;
constexpr std::size_t kWorkplace = 66, kWorkplaceWidth = 19;
constexpr std::size_t kCnp = 267;
}  // namespace guarantor

bool guarantees(const GuarantorRecord& g, std::string_view member_cnp, const MemberRecord& member) {
    // An empty CNP or a zero number identifies nobody, so it never links records.
    if (!member_cnp.empty() && g.cnp == member_cnp) return true;
    if (member.card_number != 0 && g.member_ref == member.card_number) return true;
    return member.member_code != 0 && g.member_ref == member.member_code;
}

}  // namespace

AccountRecord decode_account(std::span<const std::byte> record, std::uint64_t record_index) {
    using namespace account;
    AccountRecord a;
    a.code = text_at(record, kCode, kCodeWidth);
    // The type letter is the byte's value as a character code (Latin-1), not a code-page letter.
    unicode::append_code_point(a.kind, read_u8(record, kKind));
    a.name = text_at(record, kName, kNameWidth);
    a.opening_debit = amount_at(record, kOpeningDebit);
    a.opening_credit = amount_at(record, kOpeningCredit);
    a.turnover_debit = amount_at(record, kTurnoverDebit);
    a.turnover_credit = amount_at(record, kTurnoverCredit);
    a.closing_balance = amount_at(record, kClosingBalance);
    a.record_index = record_index;
    return a;
}

GuarantorRecord decode_guarantor(std::span<const std::byte> record, std::uint64_t record_index) {
    using namespace guarantor;
    GuarantorRecord g;
    g.name = text_at(record, kName, kNameWidth);
    g.contract_number = read_u32le(record, kContractNumber);
    g.member_ref = read_u32le(record, kMemberRef);
    g.occupation = text_at(record, kOccupation, kOccupationWidth);
    g.workplace = text_at(record, kWorkplace, kWorkplaceWidth);
    g.cnp = cnp_at(record, kCnp);
    g.record_index = record_index;
    return g;
}

LegacyResult<AccountRecord> read_account(const RecordFile& file, std::uint64_t index) {
    auto bytes = read_record(file, index);
    if (!bytes) return std::unexpected(bytes.error());
    return decode_account(*bytes, index);
}

LegacyResult<GuarantorRecord> read_guarantor(const RecordFile& file, std::uint64_t index) {
    auto bytes = read_record(file, index);
    if (!bytes) return std::unexpected(bytes.error());
    return decode_guarantor(*bytes, index);
}

std::vector<GuarantorRecord> guarantors_of_member(const std::vector<GuarantorRecord>& guarantors,
                                                  const MemberRecord& member) {
    const std::string_view member_cnp = unicode::trimmed_view(member.cnp);
    std::vector<GuarantorRecord> result;
    for (const auto& g : guarantors) {
        if (guarantees(g, member_cnp, member)) result.push_back(g);
    }
    return result;
}

}  // namespace veltora
