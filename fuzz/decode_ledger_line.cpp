// ARHCONT.WOK journal lines: texts, amount, the partner's card number and name, the cash desk.
#include "decoded_checks.hpp"
#include "parsers/ledger_line.hpp"

using namespace veltora;

VELTORA_FUZZ_TARGET(decode_ledger_line) {
    const std::string year_label = "2021";
    const LedgerLine line = decode_ledger_line(fuzz::as_bytes(data, size), 11, year_label);
    for (const std::string* text : {&line.document_number, &line.partner_text, &line.debit_account,
                                    &line.credit_account, &line.partner_name, &line.cash_desk_label}) {
        VELTORA_FUZZ_CHECK(unicode::is_valid_utf8(*text));
    }
    fuzz::check_decoded_text(line.partner_text);
    fuzz::check_legacy_amount(line.amount);
    // The partner name is the partner text, or its beginning when a card number was cut off.
    VELTORA_FUZZ_CHECK(line.partner_text.starts_with(line.partner_name));
    if (!line.card_number) VELTORA_FUZZ_CHECK(line.partner_name == line.partner_text);
    VELTORA_FUZZ_CHECK(line.archive_year == year_label);
    VELTORA_FUZZ_CHECK(line.record_index == 11 && line.file_offset == 11 * kJournalFile.record_size);
    return 0;
}
