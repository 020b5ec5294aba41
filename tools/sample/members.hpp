#pragma once
// The sample's members with their loans and guarantors, generated before any journal so that
// the journal can follow each member's contributions and loan repayments month by month.
#include <cstdint>
#include <optional>
#include <vector>

#include "random_source.hpp"
#include "sample_profile.hpp"
#include "support/legacy_writers.hpp"

namespace veltora::sample {

struct LoanPlan {
    Month start;
    int installments = 0;             // monthly
    std::int64_t principal = 0;       // cents
    std::int64_t interest = 0;        // cents, total over the contract
    std::size_t slot = 0;             // 0..23 in the member's IMPRUMUT.WOK block
    fixtures::LoanSlotFields fields;  // contract number filled in once all loans are known

    bool running_in(Month m) const { return m > start && m.index <= start.index + installments; }
    std::int64_t installment() const { return principal / installments; }          // cents
    std::int64_t interest_installment() const { return interest / installments; }  // cents
};

struct SampleMember {
    fixtures::MemberFields fields;
    std::string cnp;                        // 13 digits; may differ from what the record stores
    Month joined;                           // first month with a contribution
    std::optional<Month> left;              // last month in the union, for members who left it
    std::int64_t contribution = 0;          // cents per month
    bool on_payroll = false;                // pays through the employer's bank transfer
    bool in_journal = true;                 // false for the deliberately odd card-0 record
    std::vector<LoanPlan> loans;            // oldest first; the newest holds the lowest slot
    std::optional<LoanPlan> annulled_slot;  // a written but empty slot after the loans
};

struct MemberRegister {
    std::vector<SampleMember> members;  // BAZA.WOK order; IMPRUMUT.WOK block i is member i
    std::vector<fixtures::GuarantorFields> guarantors;
    std::size_t loan_count = 0;
};

// Whether the member pays into the fund in month `m`.
inline bool active_in(const SampleMember& member, Month m) {
    return member.in_journal && member.joined <= m && !(member.left && *member.left < m);
}

MemberRegister generate_members(const SampleProfile& profile, RandomSource& random);

// IMPRUMUT.WOK block of one member (24 slots, unused ones empty).
fixtures::Bytes encode_loan_block_of(const SampleMember& member);

}  // namespace veltora::sample
