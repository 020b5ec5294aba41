// BAZA.WOK record layout. Offsets are bytes from the start of the 2048-byte record; the bytes
// between the fields listed here are not interpreted.
#include "parsers/member_record.hpp"

#include "encoding/legacy_fields.hpp"

namespace veltora {
namespace {

// Used for text columns only, whose width varies. Numeric fields are bare offsets because the
// function that reads them fixes their size.
struct TextField {
    std::size_t offset;
    std::size_t width;
};

constexpr TextField kName{0, 26};
constexpr TextField kSecondaryName{26, 26};
constexpr std::size_t kMemberCode = 52;  // u32
constexpr std::size_t kCardNumber = 56;  // u32
constexpr std::size_t kFundBalance = 193;
constexpr std::size_t kLoanApproved = 249;
constexpr std::size_t kLoanPrincipalBalance = 257;
constexpr std::size_t kLoanInterestTotal = 265;
constexpr std::size_t kLoanInterestUnpaid = 273;
// From here to the county the fields touch: 441 + 24 = 465, 465 + 7 = 472, and so on up to byte
// 613, with the u32 at 543 filling the four bytes before 547. Changing one width or offset makes
// it overlap a neighbour or leave a gap.
constexpr TextField kOccupation{441, 24};
constexpr TextField kSalarySectionCode{465, 7};
constexpr TextField kAddressStreet{472, 68};
constexpr TextField kIdSeries{540, 3};
constexpr std::size_t kIdNumber = 543;  // u32
constexpr TextField kIdIssuedBy{547, 21};
constexpr TextField kIdIssuedOn{568, 11};
constexpr TextField kAddressTown{579, 22};
constexpr TextField kAddressCounty{601, 13};
constexpr std::size_t kCnp = 625;
constexpr TextField kEmployer{676, 31};
constexpr std::size_t kFundOpeningBalance = 841;
constexpr std::size_t kLoanSlotOffset = 908;  // i32, negative: no loan slot
constexpr std::size_t kMonthlyContribution = 1001;

std::string text(std::span<const std::byte> record, TextField field) {
    return text_at(record, field.offset, field.width);
}

}  // namespace

std::string decode_member_name(std::span<const std::byte> record) { return text(record, kName); }
// Returns a view into `record`, not a copy, so it is valid only as long as the record's bytes are.
std::span<const std::byte> member_name_field(std::span<const std::byte> record) {
    // Must precede the subtraction below, which would wrap around if the offset lay past the end.
    // With the name at offset 0, only an empty record stops here.
    if (kName.offset >= record.size()) return {};
    // A short record gives what it has: 10 bytes yield a 10-byte field instead of 26.
    return record.subspan(kName.offset, std::min(kName.width, record.size() - kName.offset));
}
std::string decode_member_cnp(std::span<const std::byte> record) { return cnp_at(record, kCnp); }
std::uint32_t decode_member_card_number(std::span<const std::byte> record) { return read_u32le(record, kCardNumber); }
Amount decode_member_fund_balance(std::span<const std::byte> record) { return amount_at(record, kFundBalance); }
Amount decode_member_fund_opening_balance(std::span<const std::byte> record) {
    return amount_at(record, kFundOpeningBalance);
}

// The fields that can also be decoded alone go through those same functions, so a search that
// tests one field and then decodes the whole record sees the same value. The strings are owned by
// the result, which therefore doesn't depend on `record` afterwards.
MemberRecord decode_member(std::span<const std::byte> record, std::uint64_t record_index) {
    MemberRecord m;
    m.name = decode_member_name(record);
    m.secondary_name = text(record, kSecondaryName);
    m.member_code = read_u32le(record, kMemberCode);
    m.card_number = decode_member_card_number(record);
    m.fund_balance = decode_member_fund_balance(record);
    m.loan_approved = amount_at(record, kLoanApproved);
    m.loan_principal_balance = amount_at(record, kLoanPrincipalBalance);
    m.loan_interest_total = amount_at(record, kLoanInterestTotal);
    m.loan_interest_unpaid = amount_at(record, kLoanInterestUnpaid);
    m.occupation = text(record, kOccupation);
    m.salary_section_code = text(record, kSalarySectionCode);
    m.address_street = text(record, kAddressStreet);
    m.id_series = text(record, kIdSeries);
    m.id_number = read_u32le(record, kIdNumber);
    m.id_issued_by = text(record, kIdIssuedBy);
    m.id_issued_on = text(record, kIdIssuedOn);
    m.address_town = text(record, kAddressTown);
    m.address_county = text(record, kAddressCounty);
    m.cnp = decode_member_cnp(record);
    m.employer = text(record, kEmployer);
    m.fund_opening_balance = decode_member_fund_opening_balance(record);
    // Kept signed so that a negative value survives as "none". Test the sign before passing it to
    // read_loan_at, whose offset is unsigned: -1 would become 2^64 - 1 and be refused as past the
    // end of the file.
    m.loan_slot_offset = read_i32le(record, kLoanSlotOffset);
    m.monthly_contribution = amount_at(record, kMonthlyContribution);
    // Must be the record's position in the file, not in some filtered list: the same index selects
    // the member's block in IMPRUMUT.WOK, and the offset below is computed from it (index 3 gives
    // 6144).
    m.record_index = record_index;
    m.file_offset = record_index * kMembersFile.record_size;
    return m;
}

LegacyResult<MemberRecord> read_member(const RecordFile& file, std::uint64_t index) {
    auto bytes = read_record(file, index);
    if (!bytes) return std::unexpected(bytes.error());
    return decode_member(*bytes, index);
}

}  // namespace veltora
