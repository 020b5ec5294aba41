// CONTURI.WOK records.
#include "decoded_checks.hpp"
#include "parsers/registers.hpp"

using namespace veltora;

VELTORA_FUZZ_TARGET(decode_account) {
    const AccountRecord a = decode_account(fuzz::as_bytes(data, size), 2);
    fuzz::check_decoded_text(a.code);
    fuzz::check_decoded_text(a.name);
    // The type byte as one Latin-1 character.
    VELTORA_FUZZ_CHECK(unicode::is_valid_utf8(a.kind) && unicode::char_count(a.kind) == 1);
    // The same check covers both sides and the balance. A minus sign is accepted, so -12.50
    // passes, but a negative zero does not.
    for (const Amount* amount :
         {&a.opening_debit, &a.opening_credit, &a.turnover_debit, &a.turnover_credit, &a.closing_balance}) {
        fuzz::check_legacy_amount(*amount);
    }
    // The index comes from the call, so no input bytes may change it.
    VELTORA_FUZZ_CHECK(a.record_index == 2);
    return 0;
}
