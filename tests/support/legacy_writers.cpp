// Record encoders: field values to the exact bytes of each legacy record layout.
// Offsets are bytes from the start of the record (or slot); integers are little-endian.
#include "support/legacy_writers.hpp"

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>
#include <string>

namespace veltora::fixtures {
namespace {

// Runs before a writer touches the record, so a rejected field leaves it unchanged. A field may
// end exactly at the record's end: the ledger amount at offset 74 takes 8 bytes, reaches 82 in an
// 82-byte record and passes.
void check_span(const Bytes& record, std::size_t offset, std::size_t width) {
    if (offset + width > record.size()) {
        throw std::out_of_range("field at " + std::to_string(offset) + "+" + std::to_string(width) +
                                " outside a record of " + std::to_string(record.size()) + " bytes");
    }
}

// Shifts the value instead of copying its memory, so the bytes come out little-endian on any host.
// T is unsigned in each call: signed and floating values are converted by their own writers first.
// As 32 bits, 4090 (0x0FFA) is stored as FA 0F 00 00.
template <class T>
void put_le(Bytes& record, std::size_t offset, T value) {
    check_span(record, offset, sizeof(T));
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        record[offset + i] = static_cast<std::byte>((value >> (8 * i)) & 0xFF);
    }
}

// The raw value wins whenever it is present, even when it is 0.0, because the optional is tested
// for presence and not for its value.
void put_cnp_field(Bytes& record, std::size_t offset, const std::string& cnp, const std::optional<double>& raw) {
    put_f64(record, offset, raw ? *raw : cnp_value(cnp));
}

}  // namespace

// The cut is made after encoding, so the width counts windows-1250 bytes: "Ş" takes two bytes in
// UTF-8 but one here. A text that fills its field has no terminating zero; 30 plain letters in a
// 26-byte field keep the first 26.
void put_text(Bytes& record, std::size_t offset, std::size_t width, std::string_view utf8) {
    check_span(record, offset, width);
    const std::string encoded = to_windows1250(utf8);
    const std::size_t used = std::min(width, encoded.size());
    std::memcpy(record.data() + offset, encoded.data(), used);
    // Clearing the rest matters when a field is written twice: a shorter text must not keep the
    // tail of the longer one.
    std::fill(record.begin() + static_cast<std::ptrdiff_t>(offset + used),
              record.begin() + static_cast<std::ptrdiff_t>(offset + width), std::byte{0});
}

// Unlike put_text, this neither converts, cuts nor pads: bytes after the patch keep their values,
// and a patch that runs past the record throws.
void put_raw(Bytes& record, std::size_t offset, std::string_view raw_bytes) {
    check_span(record, offset, raw_bytes.size());
    std::memcpy(record.data() + offset, raw_bytes.data(), raw_bytes.size());
}

void put_u8(Bytes& record, std::size_t offset, std::uint8_t value) { put_le(record, offset, value); }
void put_u16(Bytes& record, std::size_t offset, std::uint16_t value) { put_le(record, offset, value); }
void put_u32(Bytes& record, std::size_t offset, std::uint32_t value) { put_le(record, offset, value); }
void put_i32(Bytes& record, std::size_t offset, std::int32_t value) {
    // The conversion keeps the two's complement bits, so -1, the default loan_slot_offset, is
    // stored as FF FF FF FF.
    put_le(record, offset, static_cast<std::uint32_t>(value));
}
void put_f64(Bytes& record, std::size_t offset, double value) {
    // Takes the bit pattern, not the numeric value; a plain cast to an integer would drop the
    // fraction.
    put_le(record, offset, std::bit_cast<std::uint64_t>(value));
}

// Takes four bytes in all, the year in the last two: 12.03.2015 becomes 0C 03 DF 07.
void put_date(Bytes& record, std::size_t offset, DateTriple date) {
    put_u8(record, offset, date.day);
    put_u8(record, offset + 1, date.month);
    put_u16(record, offset + 2, date.year);
}

// Thirteen digits stay below 2^53, so a full CNP is held exactly. Text that does not start with a
// number makes std::stod throw.
double cnp_value(std::string_view digits) {
    if (digits.empty()) return 0.0;
    return std::stod(std::string(digits));
}

Bytes encode_member(const MemberFields& m) {
    // The vector starts zero-filled, and that is what keeps the gaps between fields zero. The
    // fields do not overlap, so the order of the calls below does not affect the result.
    Bytes r(kMemberSize);
    put_text(r, 0, 26, m.name);
    put_text(r, 26, 26, m.secondary_name);
    put_u32(r, 52, m.member_code);
    put_u32(r, 56, m.card_number);
    put_f64(r, 193, m.fund_balance);
    put_f64(r, 249, m.loan_approved);
    put_f64(r, 257, m.loan_principal_balance);
    put_f64(r, 265, m.loan_interest_total);
    put_f64(r, 273, m.loan_interest_unpaid);
    put_text(r, 441, 24, m.occupation);
    put_text(r, 465, 7, m.salary_section_code);
    put_text(r, 472, 68, m.address_street);
    put_text(r, 540, 3, m.id_series);
    put_u32(r, 543, m.id_number);
    put_text(r, 547, 21, m.id_issued_by);
    put_text(r, 568, 11, m.id_issued_on);
    put_text(r, 579, 22, m.address_town);
    put_text(r, 601, 13, m.address_county);
    // The CNP takes eight bytes as a number, not thirteen as text.
    put_cnp_field(r, 625, m.cnp, m.cnp_raw);
    put_text(r, 676, 31, m.employer);
    put_f64(r, 841, m.fund_opening_balance);
    put_i32(r, 908, m.loan_slot_offset);
    put_f64(r, 1001, m.monthly_contribution);
    return r;
}

// Offsets count from the start of the slot, not of the block; encode_loan_block_at moves the
// finished slot into place.
Bytes encode_loan_slot(const LoanSlotFields& s) {
    Bytes r(kLoanSlotSize);
    put_u32(r, 8, s.contract_number);
    put_date(r, 12, s.start_date);
    put_u8(r, 16, s.installment_count);
    put_f64(r, 17, s.principal_balance);
    put_f64(r, 25, s.principal_initial);
    put_f64(r, 33, s.principal_repaid);
    put_f64(r, 41, s.interest_total);
    put_f64(r, 49, s.interest_paid);
    put_f64(r, 81, s.monthly_installment);
    put_date(r, 109, s.end_date);
    return r;
}

// Each slot is copied whole, so if an index appears twice the later entry replaces the earlier one
// completely. Slot 2 starts at byte 2 * 128 = 256.
Bytes encode_loan_block_at(const std::vector<std::pair<std::size_t, LoanSlotFields>>& placed_slots) {
    Bytes block(kLoanBlockSize);
    for (const auto& [slot, fields] : placed_slots) {
        // Slot 24 would start at 24 * 128 = 3072, just past the block, so the index is checked
        // before the copy.
        if (slot >= kLoanSlots) throw std::out_of_range("loan slot index " + std::to_string(slot));
        const Bytes bytes = encode_loan_slot(fields);
        std::ranges::copy(bytes, block.begin() + static_cast<std::ptrdiff_t>(slot * kLoanSlotSize));
    }
    return block;
}

// Position in the list becomes the slot index; an empty list gives an all-zero block.
Bytes encode_loan_block(const std::vector<LoanSlotFields>& slots) {
    if (slots.size() > kLoanSlots) throw std::out_of_range("more than 24 loan slots");
    std::vector<std::pair<std::size_t, LoanSlotFields>> placed;
    for (std::size_t i = 0; i < slots.size(); ++i) placed.emplace_back(i, slots[i]);
    return encode_loan_block_at(placed);
}

// Assumes one full block per member, in member order, whether or not the slots are used. Member 2,
// slot 3 gives 2 * 3072 + 3 * 128 = 6528. The result has to fit in a signed 32-bit field.
std::int32_t loan_slot_offset(std::size_t member_index, std::size_t slot) {
    return static_cast<std::int32_t>(member_index * kLoanBlockSize + slot * kLoanSlotSize);
}

Bytes encode_account(const AccountFields& a) {
    Bytes r(kAccountSize);
    put_text(r, 0, 14, a.code);
    put_u8(r, 14, a.kind);
    put_text(r, 15, 31, a.name);
    put_f64(r, 46, a.opening_debit);
    put_f64(r, 54, a.opening_credit);
    put_f64(r, 62, a.turnover_debit);
    put_f64(r, 70, a.turnover_credit);
    // Ends at byte 86, so the last six bytes of the 92 stay zero.
    put_f64(r, 78, a.closing_balance);
    return r;
}

Bytes encode_guarantor(const GuarantorFields& g) {
    Bytes r(kGuarantorSize);
    put_text(r, 0, 26, g.name);
    put_u32(r, 26, g.contract_number);
    put_u32(r, 30, g.member_ref);
    put_text(r, 52, 14, g.occupation);
    put_text(r, 66, 19, g.workplace);
    put_cnp_field(r, 267, g.cnp, g.cnp_raw);
    return r;
}

// The two dates are stored in the reverse of what their names suggest: second_date comes earlier
// in the record than first_date.
Bytes encode_voucher(const VoucherFields& v) {
    Bytes r(kVoucherSize);
    put_text(r, 2, 10, v.receipt_number);
    put_text(r, 12, 25, v.payer_name);
    put_text(r, 37, 8, v.card_reference);
    put_text(r, 45, 20, v.operation_text);
    put_date(r, 65, v.second_date);
    put_u8(r, 76, v.desk_code);
    put_text(r, 105, 3, v.document_code);
    put_date(r, 111, v.first_date);
    put_text(r, 123, 3, v.cashier);
    return r;
}

Bytes encode_ledger_line(const LedgerFields& l) {
    Bytes r(kLedgerSize);
    put_text(r, 2, 12, l.document_number);
    put_text(r, 14, 32, l.partner_text);
    put_text(r, 46, 14, l.debit_account);
    put_text(r, 60, 14, l.credit_account);
    put_f64(r, 74, l.amount);
    return r;
}

namespace {
// Keeps the input order, so an element's index is also its record index in a file written by
// write_records. An empty list gives no records, and so an empty file.
template <class Fields, class Encoder>
std::vector<Bytes> encode_each(const std::vector<Fields>& items, Encoder encode) {
    std::vector<Bytes> out;
    out.reserve(items.size());
    for (const auto& item : items) out.push_back(encode(item));
    return out;
}
}  // namespace

// The overload is picked by element type, so a caller has to pass a typed vector; a bare {} would
// match all five.
std::vector<Bytes> encode_records(const std::vector<MemberFields>& v) { return encode_each(v, encode_member); }
std::vector<Bytes> encode_records(const std::vector<AccountFields>& v) { return encode_each(v, encode_account); }
std::vector<Bytes> encode_records(const std::vector<GuarantorFields>& v) { return encode_each(v, encode_guarantor); }
std::vector<Bytes> encode_records(const std::vector<VoucherFields>& v) { return encode_each(v, encode_voucher); }
std::vector<Bytes> encode_records(const std::vector<LedgerFields>& v) { return encode_each(v, encode_ledger_line); }

}  // namespace veltora::fixtures
