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
#include <string>
#include <utility>
#include <vector>

#include "chart_of_accounts.hpp"
#include "members.hpp"
#include "random_source.hpp"
#include "sample_profile.hpp"
#include "support/legacy_writers.hpp"

namespace veltora::sample {

// A fault planted on purpose, as the audit names what it finds: the check, the kind of finding and
// its key; `where` says more (the number missing, the folder).
struct PlantedFault {
    std::string kind;     // numar_lipsa, numar_dublu, fara_data, act_fara_linii, linie_lipsa, ...
    std::string check;    // the audit check that finds it
    std::string finding;  // the finding's kind
    std::string key;      // the finding's key
    std::string where;
};

// How many of each fault of the documents and the journal to plant in one month.
struct MonthPlants {
    int gaps = 0;
    int duplicates = 0;
    int undated = 0;
    int without_lines = 0;
    int missing_lines = 0;  // current year only: the chart keeps the line's turnover
};

struct MonthJournal {
    std::vector<fixtures::VoucherFields> vouchers;  // by date, numbered per series and desk
    std::vector<fixtures::LedgerFields> lines;      // in voucher order
    std::vector<PlantedFault> planted;
};

// Numbers documents per series (receipts, payment orders, notes) and desk code; each sequence
// restarts in January.
struct DocumentSeries {
    int year = 0;
    std::map<std::pair<int, std::uint8_t>, std::uint32_t> numbers;  // last number given
};

class JournalGenerator {
public:
    JournalGenerator(const MemberRegister& members, const SampleProfile& profile);

    // The month's documents and lines; lines of the current year are added to `current_year`.
    // Faults are chosen with `plant_random` alone, so an archive without plants is the same
    // whatever is planted elsewhere.
    MonthJournal generate(Month month, RandomSource& random, Turnovers& current_year, const MonthPlants& plants,
                          RandomSource& plant_random);

private:
    const MemberRegister& register_;
    const SampleProfile& profile_;
    DocumentSeries series_;
    std::map<int, std::vector<std::size_t>> loans_granted_;    // month index -> member indexes
    std::map<std::string, std::vector<std::size_t>> payroll_;  // section code -> member indexes
    std::map<int, std::vector<std::size_t>> leaving_;          // month index -> members leaving then
};

}  // namespace veltora::sample
