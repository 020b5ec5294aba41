// 3. Every member's social fund rolled forward through the current year's journal lines.
#include <algorithm>

#include "analysis/audit/audit_checks.hpp"

namespace veltora::audit {

// Reads no journal itself: the sums were gathered beforehand, and the folder digests only tell
// whether a current-year journal exists and which files to cite.
AuditCheck check_member_funds(const AuditData& data) {
    AuditCheck check{.id = "membri.fond",
                     .title = "Fondul social al fiecărui membru",
                     .compares =
                         "Pentru fiecare membru: soldul fondului la începutul anului + depunerile (linii cu "
                         "cont creditor 113…) − retragerile (linii cu cont debitor 113…) din liniile de jurnal "
                         "ale anului curent care îi aparțin după regula fișei membrului, față de soldul "
                         "curent din BAZA.WOK. Liniile de jurnal nu au dată: anul este cel al dosarului."};
    const auto& members = data.registers.members;
    if (!members.available) return unavailable(std::move(check), members.problem);
    const bool journal = std::ranges::any_of(data.folders, [&](const FolderDigest& f) {
        return in_current_year(f, data.current_year) && !f.journal_file.empty();
    });
    // With no current-year journal there is nothing to roll the opening balances forward with, so
    // the check is reported as unavailable before any member is compared.
    if (!journal) {
        return unavailable(std::move(check), "niciun jurnal (ARHCONT.WOK) al anului " + data.current_year);
    }
    const std::vector<MemberSums>& sums = data.member_current_year;
    std::vector<RecordRef> journals;
    for (const FolderDigest& folder : data.folders) {
        if (in_current_year(folder, data.current_year) && !folder.journal_file.empty()) {
            journals.push_back({folder.journal_file, std::nullopt});
        }
    }
    for (std::size_t i = 0; i < members.records.size(); ++i) {
        const AuditMember& m = members.records[i];
        // Sums are matched to members by position, so both lists must keep the register's order; a
        // member past the end of the sums counts as having no movement.
        const MemberSums moved = i < sums.size() ? sums[i] : MemberSums{};
        // With an opening balance of 100, 50 paid in and 30 withdrawn, 120 is expected; a stored
        // 125 then gives a difference of 5, positive when the register holds more than expected.
        const Amount expected = m.fund_opening_balance + moved.fund_in - moved.fund_out;
        if (expected == m.fund_balance) continue;
        AuditFinding finding{.kind = "sold fond social",
                             .key = "fișa " + std::to_string(m.card_number),
                             .places = {{members.file, m.record_index}},
                             .expected = expected,
                             .found = m.fund_balance,
                             .difference = m.fund_balance - expected};
        // The same journals are cited for each finding, whether or not they hold a line of this
        // member.
        finding.places.insert(finding.places.end(), journals.begin(), journals.end());
        check.findings.push_back(std::move(finding));
    }
    settle(check);
    return check;
}

}  // namespace veltora::audit
