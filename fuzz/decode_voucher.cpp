// ACTE.WOK records: texts, the chosen date, the document kind and the card number.
#include <charconv>

#include "decoded_checks.hpp"
#include "parsers/voucher_record.hpp"

using namespace veltora;

namespace {

// "-" or dd.mm.yyyy with day 1..31, month 1..12, year 1990 or later (no calendar check).
bool is_voucher_date(std::string_view text) {
    if (text == "-") return true;
    if (text.size() < 10 || text[2] != '.' || text[5] != '.') return false;
    unsigned day = 0, month = 0, year = 0;
    const char* begin = text.data();
    if (std::from_chars(begin, begin + 2, day).ptr != begin + 2) return false;
    if (std::from_chars(begin + 3, begin + 5, month).ptr != begin + 5) return false;
    if (std::from_chars(begin + 6, begin + text.size(), year).ptr != begin + text.size()) return false;
    return day >= 1 && day <= 31 && month >= 1 && month <= 12 && year >= 1990 && year <= 65535;
}

}  // namespace

VELTORA_FUZZ_TARGET(decode_voucher) {
    const VoucherRecord v = decode_voucher(fuzz::as_bytes(data, size), 9);
    for (const std::string* text :
         {&v.receipt_number, &v.payer_name, &v.card_reference, &v.operation_text, &v.cashier}) {
        fuzz::check_decoded_text(*text);
    }
    VELTORA_FUZZ_CHECK(is_voucher_date(v.date_text));
    VELTORA_FUZZ_CHECK(v.kind_label == "Chitanță Încasare" || v.kind_label == "Dispoziție de Plată" ||
                       v.kind_label == "Voucher / Notă Contabilă");
    // A card number is only ever read from digits that appear in the card reference or payer name.
    if (v.card_number) {
        const std::string digits = std::to_string(*v.card_number);
        VELTORA_FUZZ_CHECK(v.card_reference.find(digits) != std::string::npos ||
                           v.payer_name.find(digits) != std::string::npos);
    }
    VELTORA_FUZZ_CHECK(v.record_index == 9 && v.file_offset == 9 * kVouchersFile.record_size);
    return 0;
}
