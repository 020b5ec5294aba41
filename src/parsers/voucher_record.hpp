#pragma once
// ACTE.WOK: one 157-byte record per cash-desk document.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "encoding/amount.hpp"
#include "parsers/record_file.hpp"

namespace veltora {

// ACTE.WOK record layout: offsets and widths are bytes from the start of the 157-byte record.
namespace voucher_layout {
inline constexpr std::size_t kReceiptNumber = 2, kReceiptNumberWidth = 10;
inline constexpr std::size_t kPayerName = 12, kPayerNameWidth = 25;
inline constexpr std::size_t kCardReference = 37, kCardReferenceWidth = 8;
inline constexpr std::size_t kOperationText = 45, kOperationTextWidth = 20;
inline constexpr std::size_t kSecondDate = 65;  // day u8, month u8, year u16: the fallback date
inline constexpr std::size_t kDeskCode = 76;
inline constexpr std::size_t kDocumentCode = 105, kDocumentCodeWidth = 3;
inline constexpr std::size_t kFirstDate = 111;  // the preferred date
inline constexpr std::size_t kCashier = 123, kCashierWidth = 3;
}  // namespace voucher_layout

struct VoucherRecord {
    std::string receipt_number;
    std::string payer_name;
    std::string card_reference;
    std::string operation_text;
    std::string cashier;
    std::string date_text;   // dd.mm.yyyy or "-"
    std::string kind_label;  // "Chitanță Încasare", "Dispoziție de Plată", "Voucher / Notă Contabilă"
    std::optional<std::uint32_t> card_number;
    std::uint64_t record_index = 0;
    std::uint64_t file_offset = 0;  // record_index * 157
    std::uint8_t desk_code = 0;     // 1 cash desk, 2 bank, other: other settlement
    // Not in ACTE.WOK (documents carry no amount): the sum of the lines of the same folder's journal
    // that carry the document's number, where a reader looked them up; none when no line does.
    std::optional<Amount> journal_amount;
};

VoucherRecord decode_voucher(std::span<const std::byte> record, std::uint64_t record_index);
// VoucherRecord::receipt_number and ::date_text decoded alone, exactly as decode_voucher does.
std::string decode_voucher_number(std::span<const std::byte> record);
std::string decode_voucher_date(std::span<const std::byte> record);
LegacyResult<VoucherRecord> read_voucher(const RecordFile& file, std::uint64_t index);

// A decimal unsigned 32-bit number: digits only, optional leading '+'.
std::optional<std::uint32_t> parse_u32(std::string_view text);

}  // namespace veltora
