// BAZA.WOK records: any bytes, of any length (a short record reads as zero past its end).
#include "decoded_checks.hpp"
#include "parsers/member_record.hpp"

using namespace veltora;

VELTORA_FUZZ_TARGET(decode_member) {
    // A nonzero index matters here: with 0, an offset left at its zero default would still pass
    // the last check.
    const MemberRecord m = decode_member(fuzz::as_bytes(data, size), 7);
    // The list is kept by hand, so a new text field goes unchecked until its address is added; the
    // amounts below work the same way.
    for (const std::string* text :
         {&m.name, &m.secondary_name, &m.occupation, &m.salary_section_code, &m.address_street, &m.id_series,
          &m.id_issued_by, &m.id_issued_on, &m.address_town, &m.address_county, &m.employer}) {
        fuzz::check_decoded_text(*text);
    }
    for (const Amount* amount : {&m.fund_balance, &m.loan_approved, &m.loan_principal_balance, &m.loan_interest_total,
                                 &m.loan_interest_unpaid, &m.fund_opening_balance, &m.monthly_contribution}) {
        fuzz::check_legacy_amount(*amount);
    }
    fuzz::check_cnp(m.cnp);
    // Both values depend on the 7 passed above, not on the input bytes, so change all three
    // together.
    VELTORA_FUZZ_CHECK(m.record_index == 7 && m.file_offset == 7 * kMembersFile.record_size);
    return 0;
}
