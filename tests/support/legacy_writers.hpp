#pragma once
// Writers of the legacy RazaDezi record formats, for test fixtures and the sample-archive tool.
// The viewer never links them. Each encoder turns plain field values into the exact record bytes
// the reader expects: texts are UTF-8 in, windows-1250 out (zero-padded, cut to the field width),
// amounts and CNPs are binary64 little-endian, dates are day/month/year triples, integers are
// little-endian at the record's (unaligned) offsets. Bytes the readers skip stay zero.
//
// Typical test:
//     veltora::fixtures::FixtureArchive archive;
//     archive.write("woc/2021/07", "BAZA.WOK",
//                   {encode_member({.name = "POPESCU ION", .card_number = 4090})});
//     archive.write("woc/2021/07", "ARHCONT.WOK",
//                   {encode_ledger_line({.partner_text = "POPESCU ION 4090",
//                                        .debit_account = "5311.01", .credit_account = "113.01.01",
//                                        .amount = 50.0})});
//     auto woc = archive.path("woc/2021/07");
// Raw bytes that no field value can express (byte-order marks, 0x01 prefixes, garbage) are
// patched into an encoded record with put_raw.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/temp_folder.hpp"

namespace veltora::fixtures {

using Bytes = std::vector<std::byte>;

// Record sizes in bytes.
inline constexpr std::size_t kMemberSize = 2048;   // BAZA.WOK
inline constexpr std::size_t kLoanSlotSize = 128;  // one IMPRUMUT.WOK slot
inline constexpr std::size_t kLoanSlots = 24;      // slots per IMPRUMUT.WOK block
inline constexpr std::size_t kLoanBlockSize = 3072;
inline constexpr std::size_t kAccountSize = 92;     // CONTURI.WOK
inline constexpr std::size_t kGuarantorSize = 324;  // GIRANT.WOK
inline constexpr std::size_t kVoucherSize = 157;    // ACTE.WOK
inline constexpr std::size_t kLedgerSize = 82;      // ARHCONT.WOK

// ---- Text and field primitives -------------------------------------------------------------

// UTF-8 to windows-1250 bytes (the WHATWG mapping, whose bytes 0x81 0x83 0x88 0x90 0x98 stand
// for U+0081 ... U+0098). A character with no windows-1250 byte becomes '?'; Romanian s/t with
// comma below (U+0218..U+021B) have none, so write the cedilla forms Ş ş Ţ ţ. Malformed UTF-8
// bytes also become '?'.
std::string to_windows1250(std::string_view utf8);

// Writers into an encoded record; offsets are bytes from the start of the record.
// put_text writes windows-1250, cut to `width`, the rest of the field zero-filled.
void put_text(Bytes& record, std::size_t offset, std::size_t width, std::string_view utf8);
void put_raw(Bytes& record, std::size_t offset, std::string_view raw_bytes);
void put_u8(Bytes& record, std::size_t offset, std::uint8_t value);
void put_u16(Bytes& record, std::size_t offset, std::uint16_t value);
void put_u32(Bytes& record, std::size_t offset, std::uint32_t value);
void put_i32(Bytes& record, std::size_t offset, std::int32_t value);
void put_f64(Bytes& record, std::size_t offset, double value);

// A legacy date as stored: no validation, so invalid triples can be written on purpose.
struct DateTriple {
    std::uint8_t day = 0;
    std::uint8_t month = 0;
    std::uint16_t year = 0;
};
void put_date(Bytes& record, std::size_t offset, DateTriple date);

// The binary64 stored for a CNP text: "" gives 0.0 (decodes to an empty CNP), otherwise the
// digits as a number ("1850101123456" -> 1850101123456.0).
double cnp_value(std::string_view digits);

// ---- Records ---------------------------------------------------------------------------------
// Every *Fields struct has defaults that decode to a plain, empty record, so designated
// initialisers name only what a test cares about. Amounts are doubles as the legacy system
// stored them.

struct MemberFields {
    std::string name;
    std::string secondary_name;
    std::uint32_t member_code = 0;
    std::uint32_t card_number = 0;
    double fund_balance = 0;
    double loan_approved = 0;
    double loan_principal_balance = 0;
    double loan_interest_total = 0;
    double loan_interest_unpaid = 0;
    std::string occupation;
    std::string salary_section_code;
    std::string address_street;
    std::string id_series;
    std::uint32_t id_number = 0;
    std::string id_issued_by;
    std::string id_issued_on;  // legacy text such as "12.03.2015"
    std::string address_town;
    std::string address_county;
    std::string cnp;                // 13 digits or empty
    std::optional<double> cnp_raw;  // stored as is instead of `cnp` (out-of-range values)
    std::string employer;
    double fund_opening_balance = 0;
    std::int32_t loan_slot_offset = -1;  // bytes into IMPRUMUT.WOK; -1 means none
    double monthly_contribution = 0;
};
Bytes encode_member(const MemberFields& member);  // 2048 bytes

struct LoanSlotFields {
    std::uint32_t contract_number = 0;
    DateTriple start_date;
    std::uint8_t installment_count = 0;
    double principal_balance = 0;
    double principal_initial = 0;  // > 0 (after rounding to cents) marks the slot as used
    double principal_repaid = 0;
    double interest_total = 0;
    double interest_paid = 0;
    double monthly_installment = 0;
    DateTriple end_date;
};
Bytes encode_loan_slot(const LoanSlotFields& slot);  // 128 bytes
// A 3072-byte block; slots[s] goes to slot s (at most 24), the remaining slots are zero (empty).
Bytes encode_loan_block(const std::vector<LoanSlotFields>& slots);
// A 3072-byte block with the given slots placed at their indexes (0..23); others empty.
Bytes encode_loan_block_at(const std::vector<std::pair<std::size_t, LoanSlotFields>>& placed_slots);
// Byte offset of slot `slot` of member `member_index` in IMPRUMUT.WOK (for loan_slot_offset).
std::int32_t loan_slot_offset(std::size_t member_index, std::size_t slot);

struct AccountFields {
    std::string code;         // account symbol, e.g. "5311.01"
    std::uint8_t kind = 'A';  // raw byte 14: 'A', 'P', 'B' (read back as Latin-1)
    std::string name;
    double opening_debit = 0;
    double opening_credit = 0;
    double turnover_debit = 0;
    double turnover_credit = 0;
    double closing_balance = 0;
};
Bytes encode_account(const AccountFields& account);  // 92 bytes

struct GuarantorFields {
    std::string name;
    std::uint32_t contract_number = 0;
    std::uint32_t member_ref = 0;  // the guaranteed member's card number (or member code)
    std::string occupation;
    std::string workplace;
    std::string cnp;
    std::optional<double> cnp_raw;
};
Bytes encode_guarantor(const GuarantorFields& guarantor);  // 324 bytes

struct VoucherFields {
    std::string receipt_number;
    std::string payer_name;
    std::string card_reference;  // usually the card number as text
    std::string operation_text;  // "INC. ...", "PL. ..."
    DateTriple second_date;      // offset 65, the fallback date
    std::uint8_t desk_code = 1;  // 1 cash desk, 2 bank, other: other settlement
    std::string document_code;   // "Chi", "PL", ...
    DateTriple first_date;       // offset 111, the preferred date
    std::string cashier;         // initials
};
Bytes encode_voucher(const VoucherFields& voucher);  // 157 bytes

struct LedgerFields {
    std::string document_number;
    std::string partner_text;  // usually "NAME CARDNUMBER"
    std::string debit_account;
    std::string credit_account;
    double amount = 0;
};
Bytes encode_ledger_line(const LedgerFields& line);  // 82 bytes

// One encoded record per element, in order.
std::vector<Bytes> encode_records(const std::vector<MemberFields>& members);
std::vector<Bytes> encode_records(const std::vector<AccountFields>& accounts);
std::vector<Bytes> encode_records(const std::vector<GuarantorFields>& guarantors);
std::vector<Bytes> encode_records(const std::vector<VoucherFields>& vouchers);
std::vector<Bytes> encode_records(const std::vector<LedgerFields>& lines);

// ---- Files -----------------------------------------------------------------------------------

// Writes the records back to back (no header), creating or truncating the file; creates missing
// parent folders. Throws std::runtime_error when the file cannot be written.
void write_records(const std::filesystem::path& path, const std::vector<Bytes>& records);
void write_bytes(const std::filesystem::path& path, std::span<const std::byte> bytes);
void write_text_file(const std::filesystem::path& path, std::string_view content);

// A fresh temporary folder for one test, removed with everything below it on destruction.
// Relative paths are taken below the folder; folders are created as needed.
class FixtureArchive {
public:
    FixtureArchive() = default;

    const std::filesystem::path& root() const { return root_.path(); }
    // root / relative, created as a folder.
    std::filesystem::path path(const std::filesystem::path& relative_dir = {}) const;
    // Writes records to root / relative_dir / file_name; returns the file's path.
    std::filesystem::path write(const std::filesystem::path& relative_dir, const std::string& file_name,
                                const std::vector<Bytes>& records) const;
    // Writes a text file (chitanta.xml, config.ini) as given; returns its path.
    std::filesystem::path write_text(const std::filesystem::path& relative_file, std::string_view content) const;

private:
    veltora::test_support::TempFolder root_{"veltora-fixture"};
};

// The chitanta.xml the sample archive ships: UTF-8, one <element .../> per line.
std::string sample_receipt_template();

}  // namespace veltora::fixtures
