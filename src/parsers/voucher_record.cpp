// ACTE.WOK: cash-desk documents, 157-byte records. Offsets are bytes from the start of the record.
#include "parsers/voucher_record.hpp"

#include <charconv>

#include <fmt/format.h>

#include "encoding/legacy_fields.hpp"
#include "encoding/unicode.hpp"

namespace veltora {
namespace {

using namespace voucher_layout;

// Both ends of the window are inclusive. The upper one only steers the choice between the two
// dates: a first date of 5.3.2060 whose second date is unusable is still shown as 05.03.2060.
constexpr std::uint16_t kFirstYear = 1990;
constexpr std::uint16_t kLastYear = 2050;

struct Triple {
    unsigned day = 0;
    unsigned month = 0;
    unsigned year = 0;
};

// Four bytes, with the year's low byte first: 0F 03 E5 07 gives day 15, month 3, year 2021.
Triple triple_at(std::span<const std::byte> record, std::size_t offset) {
    return {read_u8(record, offset), read_u8(record, offset + 1), read_u16le(record, offset + 2)};
}

bool plausible_day_month(const Triple& t) { return t.day >= 1 && t.day <= 31 && t.month >= 1 && t.month <= 12; }
bool year_in_window(unsigned year) { return year >= kFirstYear && year <= kLastYear; }

// The first triple is preferred; the second supplies day and month (and its year when
// plausible) when the first is unusable. No calendar check: 31.02.2021 is shown as stored.
std::string date_text(const Triple& first, const Triple& second) {
    Triple chosen = first;
    // A first date of 0.0.2021 with a second of 15.3.0 gives 15.03.2021: day and month come from
    // the second, while its year 0 is outside the window and the first one's is kept.
    if (!(plausible_day_month(first) && year_in_window(first.year)) && plausible_day_month(second)) {
        chosen = {second.day, second.month, year_in_window(second.year) ? second.year : first.year};
    }
    // Reached with the first date unchanged when neither has a plausible day and month, which
    // gives "-".
    if (!plausible_day_month(chosen) || chosen.year < kFirstYear) return "-";
    return fmt::format("{:02}.{:02}.{}", chosen.day, chosen.month, chosen.year);
}

// The order of the tests settles conflicts: a code "Chi" wins over a text starting "PL.", and a
// code "PL" wins over a text starting "INC.". Matching is case-sensitive, and anything unmatched,
// empty fields included, gets the general label.
std::string kind_label(std::string_view document_code, std::string_view operation_text) {
    constexpr const char* kReceipt = "Chitanță Încasare";
    constexpr const char* kPayment = "Dispoziție de Plată";
    if (document_code.starts_with("Chi")) return kReceipt;
    if (operation_text.starts_with("PL.")) return kPayment;
    if (document_code.starts_with("PL")) return kPayment;
    if (operation_text.starts_with("INC.")) return kReceipt;
    return "Voucher / Notă Contabilă";
}

// First number among the pieces of the card reference, else the payer name's last piece.
std::optional<std::uint32_t> card_number_of(std::string_view card_reference, std::string_view payer_name) {
    // A piece must be a number as a whole: "A 123 45" gives 123, while "12/3" gives nothing and
    // leaves the choice to the payer name, where "NAME 4512" yields 4512.
    for (const auto& piece : unicode::split_white_space(card_reference)) {
        if (auto number = parse_u32(piece)) return number;
    }
    return parse_u32(unicode::last_white_space_piece(payer_name));
}

std::string field(std::span<const std::byte> record, std::size_t offset, std::size_t width) {
    return text_at(record, offset, width);  // already trimmed of White_Space
}

}  // namespace

// Only one sign is removed, so "+7" gives 7 while "+" and "++7" give nothing; leading zeros are
// accepted.
std::optional<std::uint32_t> parse_u32(std::string_view text) {
    if (text.starts_with('+')) text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
    }
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;  // above 4 294 967 295
    return value;
}

std::string decode_voucher_number(std::span<const std::byte> record) {
    return field(record, kReceiptNumber, kReceiptNumberWidth);
}

std::string decode_voucher_date(std::span<const std::byte> record) {
    return date_text(triple_at(record, kFirstDate), triple_at(record, kSecondDate));
}

// The text fields are decoded first because the kind label and card number are derived from them.
// The document code serves only the label and is not kept, and journal_amount stays empty here.
VoucherRecord decode_voucher(std::span<const std::byte> record, std::uint64_t record_index) {
    VoucherRecord v;
    v.receipt_number = decode_voucher_number(record);
    v.payer_name = field(record, kPayerName, kPayerNameWidth);
    v.card_reference = field(record, kCardReference, kCardReferenceWidth);
    v.operation_text = field(record, kOperationText, kOperationTextWidth);
    v.cashier = field(record, kCashier, kCashierWidth);
    const std::string document_code = field(record, kDocumentCode, kDocumentCodeWidth);
    v.date_text = decode_voucher_date(record);
    v.kind_label = kind_label(document_code, v.operation_text);
    v.card_number = card_number_of(v.card_reference, v.payer_name);
    v.record_index = record_index;
    // Uses the fixed size of this file kind, not that of an open file: index 3 gives 3 * 157 =
    // 471.
    v.file_offset = record_index * kVouchersFile.record_size;
    v.desk_code = read_u8(record, kDeskCode);
    return v;
}

// A failed read returns its error unchanged, and nothing is decoded.
LegacyResult<VoucherRecord> read_voucher(const RecordFile& file, std::uint64_t index) {
    auto bytes = read_record(file, index);
    if (!bytes) return std::unexpected(bytes.error());
    return decode_voucher(*bytes, index);
}

}  // namespace veltora
