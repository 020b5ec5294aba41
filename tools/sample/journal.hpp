#pragma once
// One month of cash-desk documents (ACTE.WOK) and journal lines (ARHCONT.WOK).
//
// Every document is a voucher with the journal lines it booked, all carrying the voucher's number:
// member receipts (contribution, loan instalment and interest, occasional deposits), payment
// orders (loans granted, aids, fund refunds, expenses), accounting notes (cash moved between the
// desks and the bank, interest credited to the fund) and the employers' payroll transfers, which
// book many members' contributions through the bank at once.
#include <cstdint>
#include <map>
#include <vector>

#include "chart_of_accounts.hpp"
#include "members.hpp"
#include "random_source.hpp"
#include "sample_profile.hpp"
#include "support/legacy_writers.hpp"

namespace veltora::sample {

struct MonthJournal {
    std::vector<fixtures::VoucherFields> vouchers;  // by date, numbered per series
    std::vector<fixtures::LedgerFields> lines;      // in voucher order
};

// Numbers documents per series (receipts, payment orders, notes); each series restarts in January.
struct DocumentSeries {
    int year = 0;
    std::uint32_t receipts = 0;
    std::uint32_t payments = 0;
    std::uint32_t notes = 0;
};

class JournalGenerator {
public:
    JournalGenerator(const MemberRegister& members, const SampleProfile& profile);

    // The month's documents and lines; lines of the current year are added to `current_year`.
    MonthJournal generate(Month month, RandomSource& random, Turnovers& current_year);

private:
    const MemberRegister& register_;
    const SampleProfile& profile_;
    DocumentSeries series_;
    std::map<int, std::vector<std::size_t>> loans_granted_;  // month index -> member indexes
    std::map<std::string, std::vector<std::size_t>> payroll_;  // section code -> member indexes
    std::map<int, std::vector<std::size_t>> leaving_;         // month index -> members leaving then
};

}  // namespace veltora::sample
