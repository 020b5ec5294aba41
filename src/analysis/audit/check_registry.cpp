// 7. Registry quality: personal codes, card numbers, journal lines of no member, loans and their
// guarantors.
#include <algorithm>
#include <optional>
#include <string_view>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <vector>

#include "analysis/audit/audit_checks.hpp"
#include "analysis/audit/cnp_rules.hpp"

namespace veltora::audit {
namespace {

// The text becomes the finding's kind; a value outside the three enumerators falls through the
// switch to an empty string.
std::string fault_text(CnpFault fault) {
    switch (fault) {
        case CnpFault::NotThirteenDigits: return "CNP fără 13 cifre";
        case CnpFault::ControlDigit: return "CNP cu cifra de control greșită";
        case CnpFault::BirthDate: return "CNP cu data nașterii imposibilă";
    }
    return {};
}

// Only a control digit fault has one exact expected value. cnp_fault reports it after it has
// established thirteen digits, so cnp_control_digit can read the first twelve here without a
// length check of its own.
AuditValue expected_for(const std::string& cnp, CnpFault fault) {
    if (fault == CnpFault::ControlDigit) return std::string("cifra de control ") + cnp_control_digit(cnp);
    return std::string("un CNP valid");
}

// The members sharing a key, for each key two or more share: ascending keys, and the members of
// a key in register order. Sorted pairs, not a map of lists: no node per member.
template <class Key, class Found>
void shared_keys(const std::vector<AuditMember>& members, const std::string& file, Key key_of, Found found) {
    using Value = std::invoke_result_t<Key, const AuditMember&>;
    // Value is the optional that key_of returns, stored beside the member's position. When it
    // wraps a string_view, the pairs point into the members' own strings, so the register must
    // outlive this call.
    std::vector<std::pair<Value, std::uint32_t>> keyed;
    keyed.reserve(members.size());
    for (std::uint32_t i = 0; i < members.size(); ++i) {
        // The test is on the optional, not on the key inside it: a member without a key is left
        // out, while a card number of 0 still takes part.
        if (auto key = key_of(members[i])) keyed.emplace_back(std::move(key), i);
    }
    // Pairs sort by key, then by position, which brings equal keys together and keeps the members
    // of one key in register order.
    std::ranges::sort(keyed);
    // Walks the runs of equal keys. Card numbers 7, 3, 7 sort to (3,1), (7,0), (7,2): the run of 3
    // has one member and is passed over, the run of 7 hands on the records at positions 0 and 2.
    for (std::size_t first = 0; first < keyed.size();) {
        std::size_t end = first + 1;
        while (end < keyed.size() && keyed[end].first == keyed[first].first) ++end;
        if (end - first >= 2) {
            std::vector<RecordRef> places;
            for (std::size_t k = first; k < end; ++k) places.push_back({file, members[keyed[k].second].record_index});
            // The dereference relies on empty optionals having been kept out when the pairs were
            // built. The places are moved, so the callback owns them.
            found(*keyed[first].first, std::move(places));
        }
        first = end;
    }
}

void cnp_findings(AuditCheck& check, const AuditData& data) {
    const auto& members = data.registers.members;
    for (const AuditMember& m : members.records) {
        if (m.cnp.empty()) continue;  // no code stored: nothing to check
        // A code yields at most one finding here, because cnp_fault stops at the first rule the
        // code breaks.
        if (const auto fault = cnp_fault(m.cnp)) {
            check.findings.push_back({.kind = fault_text(*fault),
                                      .key = "fișa " + std::to_string(m.card_number),
                                      .places = {{members.file, m.record_index}},
                                      .expected = expected_for(m.cnp, *fault),
                                      .found = m.cnp});
        }
    }
    for (const GuarantorRecord& g : data.registers.guarantors.records) {
        if (g.cnp.empty()) continue;
        if (const auto fault = cnp_fault(g.cnp)) {
            check.findings.push_back({.kind = fault_text(*fault) + " (girant)",
                                      .key = "contract " + std::to_string(g.contract_number),
                                      .places = {{data.registers.guarantors.file, g.record_index}},
                                      .expected = expected_for(g.cnp, *fault),
                                      .found = g.cnp});
        }
    }
    // Codes are grouped whether or not they passed the rules above, so a faulty code stored for
    // two members gives two fault findings and one finding for the sharing.
    shared_keys(
        members.records, members.file,
        [](const AuditMember& m) {
            // An empty code gives no key; otherwise the members without a code would all be
            // reported as sharing one.
            return m.cnp.empty() ? std::optional<std::string_view>() : std::string_view(m.cnp);
        },
        [&](std::string_view cnp, std::vector<RecordRef>&& places) {
            // The count is taken before places is moved into the finding, since the initializers
            // run in order and .found comes after .places.
            const auto count = static_cast<std::uint64_t>(places.size());
            check.findings.push_back({.kind = "același CNP la mai mulți membri",
                                      .key = std::string(cnp),
                                      .places = std::move(places),
                                      .expected = std::uint64_t{1},
                                      .found = count});
        });
    // Every member has a key here, card number 0 included, because the optional is always filled.
    shared_keys(
        members.records, members.file, [](const AuditMember& m) { return std::optional<std::uint32_t>(m.card_number); },
        [&](std::uint32_t card, std::vector<RecordRef>&& places) {
            const auto count = static_cast<std::uint64_t>(places.size());
            check.findings.push_back({.kind = "același număr de fișă la mai mulți membri",
                                      .key = "fișa " + std::to_string(card),
                                      .places = std::move(places),
                                      .expected = std::uint64_t{1},
                                      .found = count});
        });
}

void loan_findings(AuditCheck& check, const AuditData& data) {
    const auto& r = data.registers;
    // Both registers are needed: with either one missing, the records of the other would all look
    // unmatched. The rest of the registry check still runs.
    if (!r.loans.available || !r.guarantors.available) return;
    std::unordered_set<std::uint32_t> guaranteed;
    for (const GuarantorRecord& g : r.guarantors.records) guaranteed.insert(g.contract_number);
    // Filled by the loop over loans and read by the loop over guarantors, so the loans must be
    // gone through completely first.
    std::unordered_set<std::uint32_t> held;
    for (const MemberLoans& block : r.loans.records) {
        for (const LoanRecord& loan : block.loans) {
            // Recorded before the guarantor test, so that contracts with a guarantor are known as
            // held too; after the continue, their guarantors would be reported as having no loan.
            held.insert(loan.contract_number);
            if (guaranteed.contains(loan.contract_number)) continue;
            // The first place points to the member's block of loans, not to a single loan; the
            // guarantor file is cited without a record because none matched.
            check.findings.push_back({.kind = "împrumut fără girant",
                                      .key = "contract " + std::to_string(loan.contract_number),
                                      .places = {{r.loans.file, block.member_index}, {r.guarantors.file, std::nullopt}},
                                      .expected = std::string("cel puțin un girant"),
                                      .found = std::uint64_t{0}});
        }
    }
    // Works per guarantor record: two guarantors of the same unknown contract give two findings.
    for (const GuarantorRecord& g : r.guarantors.records) {
        if (held.contains(g.contract_number)) continue;
        check.findings.push_back({.kind = "girant al unui contract pe care nu-l are niciun împrumut",
                                  .key = "contract " + std::to_string(g.contract_number),
                                  .places = {{r.guarantors.file, g.record_index}, {r.loans.file, std::nullopt}},
                                  .expected = std::string("un împrumut cu acest contract"),
                                  .found = g.name});
    }
}

}  // namespace

AuditCheck check_registry_quality(const AuditData& data) {
    AuditCheck check{.id = "registre.calitate",
                     .title = "Calitatea registrelor",
                     .compares =
                         "CNP-urile membrilor și giranților (cifra de control și data nașterii; cele lipsă nu "
                         "se verifică), același CNP sau același număr de fișă la doi membri, liniile de jurnal "
                         "din toți anii al căror număr de fișă nu este al niciunui membru, împrumuturile "
                         "(IMPRUMUT.WOK) fără girant în GIRANT.WOK și giranții unor contracte pe care nu le "
                         "are niciun împrumut."};
    // Only the member register is a condition for the whole check; loan_findings tests the
    // registers it needs by itself.
    if (!data.registers.members.available) return unavailable(std::move(check), data.registers.members.problem);
    cnp_findings(check, data);
    // Goes through the folders of all years, with no filter on the current one. The lines were
    // already singled out in each folder's digest, so no attribution is done here.
    for (const FolderDigest& folder : data.folders) {
        for (const LineEntry& line : folder.lines_of_unknown_card) {
            // A line that carries no card number is shown under card 0, and its amount goes into
            // the difference.
            check.findings.push_back({.kind = "linie cu fișă necunoscută",
                                      .key = "fișa " + std::to_string(line.card.value_or(0)),
                                      .places = {{folder.journal_file, line.record}},
                                      .expected = std::string("fișa unui membru"),
                                      .found = line.partner_text,
                                      .difference = line.amount});
        }
    }
    loan_findings(check, data);
    settle(check);
    return check;
}

}  // namespace veltora::audit
