/*
 * Computes the fund check for all members in a single pass over the current year's journals. The
 * constructor does the reading and adds up deposits and withdrawals per member; of() then works
 * out one member's result from those sums without touching a file. Members are known by their
 * position in the list given to the constructor.
 */
#include "analysis/audit/member_fund_checks.hpp"

#include "analysis/audit/audit_data.hpp"
#include "analysis/audit/member_attribution.hpp"
#include "parsers/ledger_line.hpp"
#include "parsers/record_walk.hpp"

namespace veltora::audit {

MemberFundChecks::MemberFundChecks(const std::vector<MemberRecord>& members, const std::filesystem::path& woc_dir,
                                   const std::vector<ArchiveFolder>& archives)
    : current_year_(current_year_of(woc_dir, archives)) {
    // One entry per member in list order, the same positions that MemberAttribution returns, so
    // its results index figures_ directly.
    figures_.reserve(members.size());
    for (const MemberRecord& m : members)
        figures_.push_back({.opening = m.fund_opening_balance, .found = m.fund_balance});
    const MemberAttribution attribution(members);
    std::vector<std::uint32_t> owners;
    // The folders and the rule of check_member_fund, in its order.
    for (const ArchiveFolder& folder : archives) {
        if (!folder.has_journal || (folder.year_label != current_year_ && folder.year_label != "Curent")) continue;
        auto archive = open_archive(archive_file_path(folder.path, kJournalFile), folder.year_label);
        if (!archive) continue;
        journals_read_.push_back(archive->file.path());
        for_each_readable_record(archive->file, [&](std::uint64_t index, std::span<const std::byte> bytes) {
            const LedgerLine line = decode_ledger_line(bytes, index, folder.year_label);
            const bool in = line.credit_account.starts_with("113");
            const bool out = line.debit_account.starts_with("113");
            // Lines that touch no 113 account cannot change a sum, so they are dropped before the
            // costlier search for owners.
            if (!in && !out) return WalkStep::Continue;
            owners.clear();
            attribution.members_of(line, owners);
            // A line may belong to several members, and its full amount then counts for each of
            // them.
            for (const std::uint32_t member : owners) {
                if (in) figures_[member].in += line.amount;
                if (out) figures_[member].out += line.amount;
            }
            return WalkStep::Continue;
        });
    }
}

std::optional<MemberFundCheck> MemberFundChecks::of(std::size_t member) const {
    // Gives no result when no journal could be read, or for a position beyond the list.
    if (journals_read_.empty() || member >= figures_.size()) return std::nullopt;
    const Figures& f = figures_[member];
    MemberFundCheck check{.current_year = current_year_, .found = f.found, .journals_read = journals_read_};
    check.expected = f.opening + f.in - f.out;
    check.difference = check.found - check.expected;
    return check;
}

}  // namespace veltora::audit
