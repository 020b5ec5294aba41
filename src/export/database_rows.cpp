/*
 * Turns the bytes of one legacy record into one row of its record table. A writer decodes the
 * record, then binds the six place columns, the decoded fields and links, and last the raw bytes,
 * through a RowWriter that numbers the parameters and steps the INSERT in finish(). The order of
 * these calls has to follow the column lists in database_schema.cpp, since nothing here names a
 * column. Links to members and loans come from the caller, as a key or a lookup function, and a
 * link that finds nothing is stored as NULLs.
 */
#include "export/database_rows.hpp"

#include <algorithm>
#include <vector>

#include <fmt/format.h>

#include "analysis/classification.hpp"
#include "encoding/legacy_fields.hpp"
#include "encoding/unicode.hpp"
#include "export/database_schema.hpp"
#include "parsers/ledger_line.hpp"
#include "parsers/loan_record.hpp"
#include "parsers/member_record.hpp"
#include "parsers/registers.hpp"
#include "parsers/voucher_record.hpp"

namespace veltora::database {
namespace {

// Offsets of the CNP fields, blanked in the raw bytes when the policy masks the code.
constexpr std::size_t kMemberCnpOffset = 625;
// The CNP offsets and the width are repeated in members_table() and guarantors_table(). A change
// on one side needs the other, or the documented place and the blanked bytes drift apart.
constexpr std::size_t kGuarantorCnpOffset = 267;
constexpr std::size_t kCnpWidth = 8;

// Offsets of the loan slot's date triples (day u8, month u8, year u16), from the start of the slot.
constexpr std::size_t kLoanStartDate = 12;
constexpr std::size_t kLoanEndDate = 109;

// Binds parameters 1 to 6 in the order record_place() lists them, so it has to be the first call
// on a fresh RowWriter.
void place_columns(RowWriter& row, const RecordPlace& place, std::uint64_t index, std::uint64_t offset) {
    row.integer(place.file_id).text(place.folder).text(place.year_label).text(place.month_label);
    row.integer(static_cast<std::int64_t>(index)).integer(static_cast<std::int64_t>(offset));
}

// Widened to 64 bits, a number above 2147483647 stays positive; an absent number stays absent and
// is bound as NULL.
std::optional<std::int64_t> key_of(std::optional<std::uint32_t> value) {
    if (!value) return std::nullopt;
    return static_cast<std::int64_t>(*value);
}

// The raw bytes as stored: as read, or with the CNP's eight bytes zero when the policy masks it.
std::vector<std::byte> stored_raw(std::span<const std::byte> record, std::size_t cnp_offset, CnpPolicy policy) {
    std::vector<std::byte> bytes(record.begin(), record.end());
    if (policy == CnpPolicy::Masked) {
        // Without this the raw column would still hold the code that cnp_as_written() masks in the
        // text column. The record must have at least cnp_offset + 8 bytes.
        std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(cnp_offset), kCnpWidth, std::byte{0});
    }
    return bytes;
}

// Prints the three numbers with no calendar check, so an unusable date stays visible beside its
// NULL ISO column: 5, 3, 2012 gives "05.03.2012" and three zeros give "00.00.0".
std::string triple_text(std::span<const std::byte> bytes, std::size_t offset) {
    return fmt::format("{:02}.{:02}.{}", read_u8(bytes, offset), read_u8(bytes, offset + 1),
                       read_u16le(bytes, offset + 2));
}

std::optional<std::string> iso_of(const std::optional<LegacyDate>& date) {
    if (!date) return std::nullopt;
    return date->iso_text();
}

void member_link(RowWriter& row, std::optional<std::uint32_t> card,
                 const std::function<std::optional<MemberKey>(std::uint32_t)>& member_of) {
    // The lookup runs only when there is a card number. Found or not, two parameters are bound, so
    // the values after the link keep their places.
    const std::optional<MemberKey> member = card ? member_of(*card) : std::nullopt;
    if (member) {
        row.integer(member->file_id).integer(member->record_index);
    } else {
        row.null().null();
    }
}

}  // namespace

// SQLite numbers parameters from 1. next_ moves on with each bound value, so the order of calls
// decides which column a value lands in.
RowWriter& RowWriter::integer(std::int64_t value) {
    statement_.bind(next_++, value);
    return *this;
}

RowWriter& RowWriter::integer(std::optional<std::int64_t> value) {
    statement_.bind(next_++, value);
    return *this;
}

RowWriter& RowWriter::text(std::string_view value) {
    statement_.bind(next_++, value);
    return *this;
}

RowWriter& RowWriter::amount(const Amount& value) { return integer(amount_bani(value)); }

RowWriter& RowWriter::blob(std::span<const std::byte> value) {
    statement_.bind(next_++, value);
    return *this;
}

RowWriter& RowWriter::null() {
    statement_.bind_null(next_++);
    return *this;
}

SqliteResult<void> RowWriter::finish() {
    // next_ stands one past the last bound value. An accounts row binds 6 + 3 + 5 + 1 = 15 values,
    // next_ ends at 16, and 15 matches the parameter count. The check sees a missing or extra
    // value, not two swapped ones.
    if (next_ - 1 != columns_) {
        return std::unexpected(SqliteError{0, fmt::format("{} valori pentru {} coloane", next_ - 1, columns_)});
    }
    auto stepped = statement_.step();
    // Reset comes before the result is looked at, so the shared statement is also reset when the
    // step failed.
    statement_.reset();
    if (!stepped) return std::unexpected(stepped.error());
    return {};
}

std::optional<std::int64_t> amount_bani(const Amount& amount) {
    // Nothing is rounded here: an amount with a scale above 2 gives no value, and its column
    // becomes NULL.
    if (amount.overflowed() || amount.scale() > 2) return std::nullopt;
    Amount::Mantissa hundredths = amount.mantissa();
    // 12.5 is mantissa 125 with scale 1 and takes one step to 1250; 7 with scale 0 takes two steps
    // to 700.
    for (std::uint8_t s = amount.scale(); s < 2; ++s) hundredths *= 10;  // mantissa < 2^96: no overflow
    // The mantissa carries no sign, so this bound covers both directions and the negation below
    // cannot overflow.
    if (hundredths > static_cast<Amount::Mantissa>(INT64_MAX)) return std::nullopt;
    const auto value = static_cast<std::int64_t>(hundredths);
    return amount.negative() ? -value : value;
}

std::optional<std::string> iso_of_legacy_date_text(std::string_view text) {
    // The shape is tested before any character is read as a digit. The '-' that stands for a
    // missing document date ends here with no value.
    if (text.size() != 10 || text[2] != '.' || text[5] != '.') return std::nullopt;
    auto digits = [&](std::size_t from, std::size_t count) -> std::optional<unsigned> {
        unsigned value = 0;
        for (std::size_t i = from; i < from + count; ++i) {
            // A space or a sign counts as a failure, so " 5.03.2012" is not read as a date.
            if (text[i] < '0' || text[i] > '9') return std::nullopt;
            value = value * 10 + static_cast<unsigned>(text[i] - '0');
        }
        return value;
    };
    const auto day = digits(0, 2), month = digits(3, 2), year = digits(6, 4);
    if (!day || !month || !year) return std::nullopt;
    // Two digits reach at most 99 and four at most 9999, so the narrowing casts lose nothing. The
    // calendar check is left to decode_date_triple().
    return iso_of(decode_date_triple(static_cast<std::uint8_t>(*day), static_cast<std::uint8_t>(*month),
                                     static_cast<std::uint16_t>(*year), 1, 9999));
}

// The calls below mirror members_table() one for one, leaving out the generated _lei columns.
// Swapping two neighbours of the same type would pass finish() and store wrong data.
SqliteResult<std::uint32_t> write_member(SqliteStatement& insert, const RecordPlace& place, std::uint64_t index,
                                         std::span<const std::byte> record, CnpPolicy cnp_policy) {
    const MemberRecord m = decode_member(record, index);
    RowWriter row(insert);
    place_columns(row, place, index, m.file_offset);
    row.text(m.name).text(m.secondary_name).integer(m.member_code).integer(m.card_number);
    row.amount(m.fund_balance).amount(m.loan_approved).amount(m.loan_principal_balance);
    row.amount(m.loan_interest_total).amount(m.loan_interest_unpaid);
    row.text(m.occupation).text(m.salary_section_code).text(m.address_street).text(m.id_series);
    row.integer(m.id_number).text(m.id_issued_by).text(m.id_issued_on).text(iso_of_legacy_date_text(m.id_issued_on));
    row.text(m.address_town).text(m.address_county).text(cnp_as_written(m.cnp, cnp_policy)).text(m.employer);
    row.amount(m.fund_opening_balance).integer(m.loan_slot_offset).amount(m.monthly_contribution);
    // A named copy, so the bytes still exist when finish() steps the row.
    const std::vector<std::byte> raw = stored_raw(record, kMemberCnpOffset, cnp_policy);
    row.blob(raw);
    if (auto done = row.finish(); !done) return std::unexpected(done.error());
    return m.card_number;
}

SqliteResult<std::optional<std::uint32_t>> write_loan_slot(SqliteStatement& insert, const RecordPlace& place,
                                                           std::uint64_t index, std::uint64_t slot,
                                                           std::span<const std::byte> bytes,
                                                           std::optional<MemberKey> member) {
    // Slot 3 of block 2 starts two whole records plus three slot sizes into the file.
    const std::uint64_t offset = index * kLoansFile.record_size + slot * kLoanSlotSize;
    const std::optional<LoanRecord> loan = decode_loan_slot(bytes, slot, offset);
    // An unused slot is a success without a value, and the INSERT is not touched. The caller can
    // thus tell it from a failed write and from a written contract number.
    if (!loan) return std::optional<std::uint32_t>{};
    RowWriter row(insert);
    place_columns(row, place, index, offset);
    row.integer(static_cast<std::int64_t>(slot));
    if (member) {
        row.integer(member->file_id).integer(member->record_index);
    } else {
        row.null().null();
    }
    // The text form is taken from the raw bytes and not from the decoded date, so it survives when
    // start_date is empty.
    row.integer(loan->contract_number).text(triple_text(bytes, kLoanStartDate)).text(iso_of(loan->start_date));
    row.integer(loan->installment_count);
    row.amount(loan->principal_balance).amount(loan->principal_initial).amount(loan->principal_repaid);
    row.amount(loan->interest_total).amount(loan->interest_paid).amount(loan->monthly_installment);
    row.text(triple_text(bytes, kLoanEndDate)).text(iso_of(loan->end_date));
    row.blob(bytes);
    if (auto done = row.finish(); !done) return std::unexpected(done.error());
    return std::optional<std::uint32_t>{loan->contract_number};
}

SqliteResult<void> write_account(SqliteStatement& insert, const RecordPlace& place, std::uint64_t index,
                                 std::span<const std::byte> record) {
    const AccountRecord a = decode_account(record, index);
    RowWriter row(insert);
    place_columns(row, place, index, index * kAccountsFile.record_size);
    row.text(a.code).text(a.kind).text(a.name);
    row.amount(a.opening_debit).amount(a.opening_credit).amount(a.turnover_debit).amount(a.turnover_credit);
    row.amount(a.closing_balance).blob(record);
    return row.finish();
}

SqliteResult<void> write_guarantor(SqliteStatement& insert, const RecordPlace& place, std::uint64_t index,
                                   std::span<const std::byte> record, CnpPolicy cnp_policy,
                                   const std::function<std::optional<LoanKey>(std::uint32_t)>& loan_of) {
    const GuarantorRecord g = decode_guarantor(record, index);
    RowWriter row(insert);
    place_columns(row, place, index, index * kGuarantorsFile.record_size);
    row.text(g.name).integer(g.contract_number).integer(g.member_ref).text(g.occupation).text(g.workplace);
    row.text(cnp_as_written(g.cnp, cnp_policy));
    // The three parts of the loan key are bound together or are all NULL; a half-filled key would
    // name no slot.
    if (const std::optional<LoanKey> loan = loan_of(g.contract_number)) {
        row.integer(loan->file_id).integer(loan->record_index).integer(loan->slot_index);
    } else {
        row.null().null().null();
    }
    const std::vector<std::byte> raw = stored_raw(record, kGuarantorCnpOffset, cnp_policy);
    row.blob(raw);
    return row.finish();
}

SqliteResult<void> write_document(SqliteStatement& insert, const RecordPlace& place, std::uint64_t index,
                                  std::span<const std::byte> record,
                                  const std::function<std::optional<MemberKey>(std::uint32_t)>& member_of) {
    const VoucherRecord v = decode_voucher(record, index);
    namespace layout = voucher_layout;
    // Read straight from the record at the voucher layout's own offset and trimmed, not taken from
    // the decoded voucher.
    const std::string document_code = unicode::trim(text_at(record, layout::kDocumentCode, layout::kDocumentCodeWidth));
    RowWriter row(insert);
    place_columns(row, place, index, v.file_offset);
    row.text(v.receipt_number).text(v.payer_name).text(v.card_reference).text(v.operation_text);
    row.text(v.date_text).text(iso_of_legacy_date_text(v.date_text)).integer(v.desk_code);
    // The card number is stored even when member_link() finds no member for it, so an unlinked
    // document can still be found by card.
    row.text(document_code).text(v.cashier).text(v.kind_label).integer(key_of(v.card_number));
    member_link(row, v.card_number, member_of);
    row.blob(record);
    return row.finish();
}

SqliteResult<void> write_journal_line(SqliteStatement& insert, const RecordPlace& place, std::uint64_t index,
                                      std::span<const std::byte> record,
                                      const std::function<std::optional<MemberKey>(std::uint32_t)>& member_of,
                                      Amount& amount_out) {
    const LedgerLine l = decode_ledger_line(record, index, place.year_label);
    // Set before the INSERT runs, so the caller holds an amount even when the write then fails.
    amount_out = l.amount;
    RowWriter row(insert);
    place_columns(row, place, index, l.file_offset);
    row.text(l.document_number).text(l.partner_text).text(l.partner_name).integer(key_of(l.card_number));
    row.text(l.debit_account).text(l.credit_account).amount(l.amount).text(l.cash_desk_label);
    row.text(classify_fund_deposit(l)).text(classify_aid(l));
    const std::optional<CashFlowClass> cash = classify_cash_flow(l);
    // A line that classify_cash_flow() does not class as cash gets NULL, which is distinct from
    // both directions.
    row.text(cash ? std::optional<std::string>(cash->paid_in ? "in" : "out") : std::nullopt);
    member_link(row, l.card_number, member_of);
    row.blob(record);
    return row.finish();
}

SqliteResult<void> write_schema_notes(SqliteStatement& insert) {
    auto optional_int = [](std::optional<std::uint32_t> value) -> std::optional<std::int64_t> {
        if (!value) return std::nullopt;
        return static_cast<std::int64_t>(*value);
    };
    for (const TableSpec& table : table_specs()) {
        // A new RowWriter for each row starts the parameter numbering at 1 again on the same
        // statement.
        RowWriter note(insert);
        note.text(table.name).text("").text(table.meaning).null().null().null();
        if (auto done = note.finish(); !done) return done;
        for (const ColumnSpec& column : table.columns) {
            RowWriter row(insert);
            row.text(table.name).text(column.name).text(column.meaning).integer(optional_int(column.offset));
            row.integer(optional_int(column.width));
            // An empty encoding becomes NULL, while an offset of 0, as members.name has, is kept
            // as a real place.
            row.text(column.encoding.empty() ? std::nullopt : std::optional<std::string>(column.encoding));
            if (auto done = row.finish(); !done) return done;
        }
    }
    return {};
}

}  // namespace veltora::database
