/*
 * Builds the account records of the sample archive from a fixed table, the year's postings and the
 * registers' totals. Postings go in through Turnovers::add, and all of them must be in before
 * chart_of_accounts runs, because it reads the sums at that moment. It first has opening_balances
 * solve the openings of three analytic accounts, then rolls openings and turnovers up to each row
 * by code prefix. Amounts stay in whole cents until the record is filled, so the balances agree
 * exactly.
 */
#include "chart_of_accounts.hpp"

namespace veltora::sample {
namespace {

struct ChartEntry {
    const char* code;
    char kind;  // A asset, P liability, B both (bifunctional)
    const char* name;
    std::int64_t opening_debit;   // cents
    std::int64_t opening_credit;  // cents
};

// Rows that have analytic accounts below them hold zero, because their openings are summed from
// those accounts; an amount here would be added on top. The openings of 113.01.01, 2678.01 and
// 2679.01 are overwritten by opening_balances, and those three rows must exist for it to find its
// targets.
constexpr ChartEntry kChart[] = {
    {"113", 'P', "Fondul social al membrilor", 0, 0},
    {"113.01", 'P', "Fond social - depuneri", 0, 0},
    {"113.01.01", 'P', "Cotizaţii lunare membri", 0, 182'450'000},
    {"113.01.02", 'P', "Depuneri ocazionale", 0, 23'810'050},
    {"113.02", 'P', "Dobândă bonificată la fond", 0, 4'127'533},
    {"113.03", 'P', "Alte depuneri la fond", 0, 1'250'000},
    {"114", 'P', "Fond ajutor în caz de deces", 0, 3'640'000},
    {"116", 'P', "Fond ajutoare sociale", 0, 1'975'000},
    {"117", 'P', "Rezerve statutare", 0, 5'500'000},
    {"121", 'B', "Profit şi pierdere", 0, 812'344},
    {"2678", 'A', "Împrumuturi acordate membrilor", 0, 0},
    {"2678.01", 'A', "Împrumuturi membri - principal", 151'220'000, 0},
    {"2679", 'A', "Dobânzi aferente împrumuturilor", 0, 0},
    {"2679.01", 'A', "Dobânzi de încasat", 2'318'075, 0},
    {"401", 'P', "Furnizori", 0, 48'600},
    {"421", 'P', "Personal - salarii datorate", 0, 1'120'000},
    {"5121", 'A', "Conturi la bănci în lei", 62'413'890, 0},
    {"5311", 'A', "Casa în lei", 0, 0},
    {"5311.01", 'A', "Casieria centrală", 1'845'020, 0},
    {"5311.02", 'A', "Casieria secţie", 312'400, 0},
    {"5311.03", 'A', "Casieria teren", 98'750, 0},
    {"581", 'B', "Viramente interne", 0, 0},
    {"628", 'A', "Alte cheltuieli cu serviciile", 0, 0},
    {"641", 'A', "Cheltuieli cu salariile", 0, 0},
    {"6588", 'A', "Alte cheltuieli de exploatare", 0, 0},
    {"766", 'P', "Venituri din dobânzi", 0, 0},
};

// True for the account itself and anything below it. The dot check respects code boundaries:
// "5311" covers "5311.01", but "531" does not, since the next character is '1'.
bool covers(const std::string& code, const std::string& account) {
    return account == code ||
           (account.starts_with(code) && account.size() > code.size() && account[code.size()] == '.');
}

// A posting to 113.01.01 counts for 113, 113.01 and 113.01.01 alike, so adding up rows of
// different levels would count it more than once. No match gives 0.
std::int64_t sum_covered(const std::map<std::string, std::int64_t>& totals, const std::string& code) {
    std::int64_t sum = 0;
    for (const auto& [account, cents] : totals) {
        if (covers(code, account)) sum += cents;
    }
    return sum;
}

double lei(std::int64_t cents) { return static_cast<double>(cents) / 100.0; }

}  // namespace

// Both sides get the same cents, so total debits equal total credits. A new account starts from
// the zero that the map's operator[] inserts.
void Turnovers::add(const std::string& debit_account, const std::string& credit_account, std::int64_t cents) {
    debit_[debit_account] += cents;
    credit_[credit_account] += cents;
}

std::int64_t Turnovers::debit_of(const std::string& code) const { return sum_covered(debit_, code); }
std::int64_t Turnovers::credit_of(const std::string& code) const { return sum_covered(credit_, code); }

namespace {

// Opening balances per entry of kChart: the table's, except the analytic accounts that carry the
// control accounts' openings, which take whatever makes their synthetic account close on the
// registers' totals.
std::vector<std::pair<std::int64_t, std::int64_t>> opening_balances(const Turnovers& current_year,
                                                                    const ControlTotals& registers) {
    std::vector<std::pair<std::int64_t, std::int64_t>> openings;  // debit, credit cents
    // One pair per kChart row in the same order; chart_of_accounts indexes both with the same i.
    for (const ChartEntry& entry : kChart) openings.emplace_back(entry.opening_debit, entry.opening_credit);
    // One control account to balance: closing is the total wanted for synthetic, given on its
    // normal side (credit for 'P', debit for 'A'), and analytic is the account whose opening
    // absorbs the difference.
    struct Carrier {
        const char* synthetic;
        const char* analytic;
        char kind;
        std::int64_t closing;
    };
    const Carrier carriers[] = {{"113", "113.01.01", 'P', registers.fund_balances},
                                {"2678", "2678.01", 'A', registers.principal_balances},
                                {"2679", "2679.01", 'A', registers.interest_unpaid}};
    for (const Carrier& carrier : carriers) {
        std::int64_t others = 0;  // debit minus credit of the other analytic accounts' openings
        std::size_t carrier_at = 0;
        for (std::size_t i = 0; i < std::size(kChart); ++i) {
            // The carrier's own table opening stays out of the sum, since it is the unknown being
            // solved for.
            if (std::string_view(kChart[i].code) == carrier.analytic)
                carrier_at = i;
            else if (covers(carrier.synthetic, kChart[i].code))
                others += openings[i].first - openings[i].second;
        }
        // Covers the whole synthetic account, including postings to the carrier itself.
        const std::int64_t turnover =
            current_year.debit_of(carrier.synthetic) - current_year.credit_of(carrier.synthetic);
        const std::int64_t debit_balance = carrier.kind == 'P' ? -carrier.closing : carrier.closing;
        // Solves opening + others + turnover = closing, all as debit minus credit. For 113 the
        // other openings give -29'187'583; with fund balances of 200'000'000 and no turnover, the
        // result is -200'000'000 + 29'187'583 = -170'812'417, a credit opening.
        const std::int64_t opening = debit_balance - turnover - others;  // debit minus credit
        // The sign picks the side, so neither amount is negative. A liability carrier can thus
        // open in debit when the register total is smaller than the other openings need.
        openings[carrier_at] =
            opening >= 0 ? std::pair{opening, std::int64_t{0}} : std::pair{std::int64_t{0}, -opening};
    }
    return openings;
}

}  // namespace

std::vector<fixtures::AccountFields> chart_of_accounts(const Turnovers& current_year, const ControlTotals& registers) {
    const auto openings = opening_balances(current_year, registers);
    std::vector<fixtures::AccountFields> accounts;
    for (const ChartEntry& entry : kChart) {
        const std::string code = entry.code;
        const std::int64_t debit = current_year.debit_of(code);
        const std::int64_t credit = current_year.credit_of(code);
        // Synthetic accounts carry the sum of their analytic accounts' opening balances.
        std::int64_t opening_debit = 0;
        std::int64_t opening_credit = 0;
        // Includes the entry's own row, so an account with nothing below it simply gets its own
        // opening.
        for (std::size_t i = 0; i < std::size(kChart); ++i) {
            if (covers(code, kChart[i].code)) {
                opening_debit += openings[i].first;
                opening_credit += openings[i].second;
            }
        }
        // Asset accounts show a debit balance, liability accounts a credit balance.
        const std::int64_t debit_balance = opening_debit - opening_credit + debit - credit;
        // Kind 'B' is treated like 'A', so a credit balance comes out negative: 121 opens with
        // 812'344 in credit and, without postings, closes at -8123.44 lei. For 113, 2678 and 2679
        // this yields exactly the register totals.
        const std::int64_t closing = entry.kind == 'P' ? -debit_balance : debit_balance;
        accounts.push_back({.code = code,
                            .kind = static_cast<std::uint8_t>(entry.kind),
                            .name = entry.name,
                            .opening_debit = lei(opening_debit),
                            .opening_credit = lei(opening_credit),
                            .turnover_debit = lei(debit),
                            .turnover_credit = lei(credit),
                            .closing_balance = lei(closing)});
    }
    return accounts;
}

}  // namespace veltora::sample
