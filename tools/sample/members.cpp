// Members, their loan contracts and the guarantors of those contracts.
#include "members.hpp"

#include <fmt/format.h>
#include <algorithm>
#include <set>

#include "encoding/unicode.hpp"
#include "romanian_data.hpp"

namespace veltora::sample {
namespace {

using fixtures::DateTriple;

// Control digit of a Romanian CNP over its first 12 digits.
char cnp_control_digit(const std::string& first12) {
    constexpr const char* kWeights = "279146358279";
    int sum = 0;
    for (std::size_t i = 0; i < 12; ++i) sum += (first12[i] - '0') * (kWeights[i] - '0');
    const int rest = sum % 11;
    return static_cast<char>('0' + (rest == 10 ? 1 : rest));
}

std::string make_cnp(bool female, int birth_year, int birth_month, int birth_day, std::string_view county,
                     RandomSource& random) {
    const int sex_digit = (birth_year >= 2000 ? 5 : 1) + (female ? 1 : 0);
    const std::string first12 = fmt::format("{}{:02}{:02}{:02}{}{:03}", sex_digit, birth_year % 100, birth_month,
                                            birth_day, county, random.between(1, 999));
    return first12 + cnp_control_digit(first12);
}

std::string street_address(RandomSource& random) {
    std::string street = fmt::format("{} nr. {}", random.pick(streets()), random.between(1, 140));
    if (random.percent(55)) {
        street += fmt::format(", bl. {}, sc. {}, ap. {}", random.between(1, 40),
                              static_cast<char>('A' + random.below(4)), random.between(1, 60));
    }
    return street;
}

DateTriple date_in(Month m, int day) {
    return {static_cast<std::uint8_t>(std::min(day, days_in_month(m.year(), m.month()))),
            static_cast<std::uint8_t>(m.month()), static_cast<std::uint16_t>(m.year())};
}

SampleMember make_member(std::size_t index, std::uint32_t card, const SampleProfile& profile, RandomSource& random) {
    SampleMember member;
    auto& f = member.fields;
    const bool female = random.percent(48);
    const std::string_view surname = random.pick(surnames());
    const std::string_view given = female ? random.pick(female_given_names()) : random.pick(male_given_names());
    f.name = unicode::first_chars(fmt::format("{} {}", surname, given), 26);
    if (female && random.percent(30)) f.secondary_name = fmt::format("fostă {}", random.pick(surnames()));

    f.card_number = card;
    f.member_code = static_cast<std::uint32_t>(90001 + index);

    // Most members are from the union's own town and its neighbours.
    const std::span<const Town> all_towns = towns();
    const Town& town = random.percent(80) ? all_towns[random.below(12)] : random.pick(all_towns);
    f.address_town = town.name;
    f.address_county = town.county;
    f.address_street = unicode::first_chars(street_address(random), 68);
    f.id_series = town.id_series;
    f.id_number = static_cast<std::uint32_t>(random.between(100000, 999999));
    f.id_issued_by = town.id_authority;
    f.id_issued_on =
        fmt::format("{:02}.{:02}.{}", random.between(1, 28), random.between(1, 12), random.between(2008, 2021));

    const int birth_year = static_cast<int>(random.between(1948, 1999));
    const int birth_month = static_cast<int>(random.between(1, 12));
    const int birth_day = static_cast<int>(random.between(1, days_in_month(birth_year, birth_month)));
    member.cnp = make_cnp(female, birth_year, birth_month, birth_day, town.cnp_county, random);
    f.cnp = member.cnp;

    const Employer& employer = birth_year < 1957 ? employers().back() : random.pick(employers());
    f.employer = employer.name;
    f.salary_section_code = employer.section_code;
    const bool retired = employer.section_code == "PEN";
    f.occupation = retired ? "pensionar" : std::string(random.pick(occupations()));
    member.on_payroll = !retired && random.percent(55);

    const Month first = profile.months.front();
    const Month current = profile.months.back();
    if (profile.member_lifetimes) {
        // Card numbers follow the joining dates, from six years before the first folder to the
        // current month; two members in three leave again after 2 to 20 years.
        const int earliest = first.index - 72;
        const int months = current.index - earliest + 1;
        const auto span = static_cast<std::size_t>(months);
        member.joined =
            Month{earliest + static_cast<int>(index * span / static_cast<std::size_t>(profile.member_count))};
        if (random.percent(67)) {
            const Month left{member.joined.index + static_cast<int>(random.between(24, 240))};
            if (left < current) member.left = left;
        }
    } else {
        // Six in ten members joined before the first archive folder; the rest during the period.
        member.joined = random.percent(60) ? Month{first.index - static_cast<int>(random.between(1, 120))}
                                           : Month{static_cast<int>(random.between(first.index, current.index))};
    }
    constexpr std::int64_t kContributions[] = {2000, 3000, 4000, 5000, 5000, 10000, 15000};  // cents
    member.contribution = kContributions[random.below(std::size(kContributions))];
    f.monthly_contribution = static_cast<double>(member.contribution) / 100.0;
    if (member.left) {
        // Paid out on leaving: the card stays in the register with an empty fund.
        f.fund_balance = 0;
        f.fund_opening_balance = 0;
        return member;
    }

    // Fund balances: every month's contribution since joining plus a few occasional deposits.
    const std::int64_t months_in = current.index - member.joined.index + 1;
    const std::int64_t balance = member.contribution * months_in + random.between(0, 40) * 1000;
    const std::int64_t since_january = current.month() - 1;
    f.fund_balance = static_cast<double>(balance) / 100.0;
    f.fund_opening_balance =
        static_cast<double>(std::max<std::int64_t>(0, balance - member.contribution * since_january)) / 100.0;
    return member;
}

LoanPlan make_loan(Month start, std::size_t slot, RandomSource& random) {
    constexpr int kInstallments[] = {12, 18, 24, 36, 48, 60};
    LoanPlan loan;
    loan.start = start;
    loan.slot = slot;
    loan.installments = kInstallments[random.below(std::size(kInstallments))];
    loan.principal = random.between(10, 300) * 10000;  // 1 000 .. 30 000 lei in steps of 100
    const std::int64_t rate_percent = random.between(6, 12);
    // Interest on a declining balance: about half the principal's yearly rate over the term.
    loan.interest = loan.principal * rate_percent * loan.installments / (100 * 12 * 2);
    return loan;
}

void fill_slot(LoanPlan& loan, Month current, RandomSource& random) {
    const int paid = std::clamp(current.index - loan.start.index, 0, loan.installments);
    const std::int64_t repaid = paid == loan.installments ? loan.principal : loan.installment() * paid;
    const std::int64_t interest_paid = paid == loan.installments ? loan.interest : loan.interest_installment() * paid;
    const int day = static_cast<int>(random.between(1, 28));
    auto& s = loan.fields;
    s.start_date = date_in(loan.start, day);
    s.installment_count = static_cast<std::uint8_t>(loan.installments);
    s.principal_initial = static_cast<double>(loan.principal) / 100.0;
    s.principal_repaid = static_cast<double>(repaid) / 100.0;
    s.principal_balance = static_cast<double>(loan.principal - repaid) / 100.0;
    s.interest_total = static_cast<double>(loan.interest) / 100.0;
    s.interest_paid = static_cast<double>(interest_paid) / 100.0;
    s.monthly_installment = static_cast<double>(loan.installment()) / 100.0;
    s.end_date = date_in(Month{loan.start.index + loan.installments}, day);
}

// The block lists the newest contract first, so the member's slot offset finds it; `loans`
// ends up oldest first.
void number_slots(SampleMember& member, std::vector<LoanPlan>& newest_first, std::size_t first_slot, Month current,
                  RandomSource& random) {
    for (std::size_t i = 0; i < newest_first.size(); ++i) {
        newest_first[i].slot = first_slot + i;
        fill_slot(newest_first[i], current, random);
    }
    std::ranges::reverse(newest_first);
    member.loans = std::move(newest_first);
}

// One to three consecutive contracts; the newest may still run. A tenth of the borrowers keep
// slot 0 empty (a contract cleared from the block), so their first used slot is slot 1.
// `loans` ends up oldest first.
void plan_loans(SampleMember& member, const SampleProfile& profile, RandomSource& random) {
    const Month current = profile.months.back();
    const int count = static_cast<int>(random.between(1, 3));
    const std::size_t first_slot = random.percent(10) ? 1 : 0;
    Month start = random.percent(30) ? random.pick(std::span<const Month>(profile.months))
                                     : Month{current.index - static_cast<int>(random.between(1, 60))};
    std::vector<LoanPlan> newest_first;
    for (int i = 0; i < count; ++i) {
        newest_first.push_back(make_loan(start, 0, random));
        start = Month{start.index - static_cast<int>(random.between(13, 72))};
        if (start.year() < 1995) break;
    }
    number_slots(member, newest_first, first_slot, current, random);
}

// Loans inside the member's years in the union: granted from the fourth month after joining,
// and a member who left had repaid every contract by then.
void plan_loans_within_lifetime(SampleMember& member, const SampleProfile& profile, RandomSource& random) {
    const Month current = profile.months.back();
    const Month last = member.left.value_or(current);
    const int earliest = member.joined.index + 3;
    if (earliest >= last.index) return;
    const int count = static_cast<int>(random.between(1, 3));
    const std::size_t first_slot = random.percent(10) ? 1 : 0;
    Month start{random.percent(30) ? static_cast<int>(random.between(earliest, last.index - 1))
                                   : std::max(earliest, last.index - static_cast<int>(random.between(1, 60)))};
    std::vector<LoanPlan> newest_first;
    for (int i = 0; i < count; ++i) {
        LoanPlan loan = make_loan(start, 0, random);
        if (member.left && loan.start.index + loan.installments > member.left->index) {
            loan.start = Month{member.left->index - loan.installments};
        }
        if (loan.start.index < earliest) break;
        newest_first.push_back(loan);
        start = Month{loan.start.index - static_cast<int>(random.between(13, 72))};
    }
    number_slots(member, newest_first, first_slot, current, random);
}

// Contract numbers follow the grant dates across the whole union.
void number_contracts(std::vector<SampleMember>& members) {
    std::vector<LoanPlan*> all;
    for (auto& member : members) {
        for (auto& loan : member.loans) all.push_back(&loan);
    }
    std::ranges::stable_sort(all, {}, [](const LoanPlan* loan) { return loan->start; });
    std::uint32_t next = 1001;
    for (LoanPlan* loan : all) loan->fields.contract_number = next++;
}

void summarise_current_loan(SampleMember& member) {
    auto& f = member.fields;
    if (member.loans.empty()) return;
    f.loan_slot_offset = -1;  // filled in by the caller, which knows the record index
    const auto& latest = member.loans.back().fields;
    if (latest.principal_balance <= 0) return;
    f.loan_approved = latest.principal_initial;
    f.loan_principal_balance = latest.principal_balance;
    f.loan_interest_total = latest.interest_total;
    f.loan_interest_unpaid = latest.interest_total - latest.interest_paid;
}

fixtures::GuarantorFields guarantor_from(const SampleMember& guarantor, const SampleMember& borrower,
                                         const LoanPlan& loan) {
    return {.name = guarantor.fields.name,
            .contract_number = loan.fields.contract_number,
            .member_ref = borrower.fields.card_number,
            .occupation = unicode::first_chars(guarantor.fields.occupation, 14),
            .workplace = unicode::first_chars(guarantor.fields.employer, 19),
            .cnp = guarantor.cnp};
}

}  // namespace

MemberRegister generate_members(const SampleProfile& profile, RandomSource& random) {
    MemberRegister reg;
    const auto count = static_cast<std::size_t>(profile.member_count);
    std::uint32_t card = 0;
    for (std::size_t i = 0; i < count; ++i) {
        card += 1 + (random.percent(15) ? static_cast<std::uint32_t>(random.below(6)) : 0);  // closed cards leave gaps
        reg.members.push_back(make_member(i, card, profile, random));
    }

    // No two people share a CNP: a drawn code already given moves on to the next serial number of
    // the same birth date and county (no draw, so the rest of the sample stays as drawn).
    std::set<std::string> given;
    for (auto& member : reg.members) {
        while (!given.insert(member.cnp).second) {
            const int serial = std::stoi(member.cnp.substr(9, 3)) % 999 + 1;
            const std::string first12 = member.cnp.substr(0, 9) + fmt::format("{:03}", serial);
            member.cnp = first12 + cnp_control_digit(first12);
        }
        member.fields.cnp = member.cnp;
    }

    // Records the legacy system really holds: a member without CNP, one whose CNP field holds a
    // number too short to be one, and a card number 0 that the journal never names.
    if (count > 12) {
        reg.members[5].fields.cnp_raw = 0.0;
        reg.members[9].fields.cnp_raw = 123456789.0;
        reg.members[3].fields.card_number = 0;
        reg.members[3].fields.secondary_name.clear();
        reg.members[3].in_journal = false;
    }

    for (auto& member : reg.members) {
        if (!member.in_journal || !random.percent(35)) continue;
        if (profile.member_lifetimes) {
            plan_loans_within_lifetime(member, profile, random);
        } else {
            plan_loans(member, profile, random);
        }
    }
    number_contracts(reg.members);
    bool annulled_written = false;
    for (std::size_t i = 0; i < count; ++i) {
        auto& member = reg.members[i];
        summarise_current_loan(member);
        if (member.loans.empty()) continue;
        member.fields.loan_slot_offset = fixtures::loan_slot_offset(i, member.loans.back().slot);  // first used slot
        reg.loan_count += member.loans.size();
        // One contract annulled before payment: number and date kept, no principal, so the
        // slot counts as empty.
        if (!annulled_written) {
            LoanPlan annulled = member.loans.back();
            annulled.slot = member.loans.front().slot + 1;  // after the oldest contract
            annulled.fields.contract_number = 999;
            annulled.fields.principal_initial = 0;
            annulled.fields.principal_balance = 0;
            member.annulled_slot = annulled;
            annulled_written = true;
        }
    }

    // Two guarantors per contract, other members of the union; the first one was entered
    // without a CNP.
    for (std::size_t b = 0; b < count; ++b) {
        const auto& borrower = reg.members[b];
        for (const auto& loan : borrower.loans) {
            for (int g = 0; g < 2; ++g) {
                std::size_t other = random.below(count - 1);
                if (other >= b) ++other;
                reg.guarantors.push_back(guarantor_from(reg.members[other], borrower, loan));
            }
        }
    }
    if (!reg.guarantors.empty()) reg.guarantors.front().cnp.clear();
    return reg;
}

fixtures::Bytes encode_loan_block_of(const SampleMember& member) {
    std::vector<std::pair<std::size_t, fixtures::LoanSlotFields>> slots;
    for (const auto& loan : member.loans) slots.emplace_back(loan.slot, loan.fields);
    if (member.annulled_slot) slots.emplace_back(member.annulled_slot->slot, member.annulled_slot->fields);
    return fixtures::encode_loan_block_at(slots);
}

}  // namespace veltora::sample
