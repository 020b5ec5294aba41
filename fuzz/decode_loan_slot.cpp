// IMPRUMUT.WOK slots: a slot is used exactly when its initial principal is above zero.
#include "decoded_checks.hpp"
#include "parsers/loan_record.hpp"

using namespace veltora;

namespace {

void check_date(const std::optional<LegacyDate>& date, unsigned last_year) {
    if (!date) return;
    VELTORA_FUZZ_CHECK(date->year >= 1990 && date->year <= last_year);
    VELTORA_FUZZ_CHECK(date->month >= 1 && date->month <= 12 && date->day >= 1 && date->day <= 31);
}

}  // namespace

VELTORA_FUZZ_TARGET(decode_loan_slot) {
    // Slot 3 of the record at index 5 starts after five whole records and three slots.
    const std::uint64_t file_offset = 5 * kLoansFile.record_size + 3 * kLoanSlotSize;
    const auto slot = decode_loan_slot(fuzz::as_bytes(data, size), 3, file_offset);
    // An empty result is a valid outcome for an unused slot; every check below needs a value.
    if (!slot) return 0;
    VELTORA_FUZZ_CHECK(slot->principal_initial > Amount());
    for (const Amount* amount : {&slot->principal_balance, &slot->principal_initial, &slot->principal_repaid,
                                 &slot->interest_total, &slot->interest_paid, &slot->monthly_installment}) {
        fuzz::check_legacy_amount(*amount);
    }
    // The end date may lie five years later than the start date: 2033 passes only as an end.
    check_date(slot->start_date, 2030);
    check_date(slot->end_date, 2035);
    VELTORA_FUZZ_CHECK(slot->slot_index == 3 && slot->file_offset == file_offset);
    return 0;
}
