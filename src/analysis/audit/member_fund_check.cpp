/*
 * Recomputes one member's fund balance by reading the current year's journals directly. Each line
 * passes a quick test on its raw bytes, then is decoded and put to the exact rule, and its amount
 * is added to the deposits or withdrawals.
 */
#include "analysis/audit/member_fund_check.hpp"

#include "analysis/audit/audit_data.hpp"
#include "analysis/member_match.hpp"
#include "parsers/ledger_line.hpp"
#include "parsers/record_walk.hpp"

namespace veltora::audit {

std::optional<MemberFundCheck> check_member_fund(const MemberRecord& member, const std::filesystem::path& woc_dir,
                                                 const std::vector<ArchiveFolder>& archives) {
    MemberFundCheck check{.current_year = current_year_of(woc_dir, archives), .found = member.fund_balance};
    const MemberKey key = member_key(member);
    Amount in, out;
    for (const ArchiveFolder& folder : archives) {
        // Folders labelled "Curent" count as the current year alongside those bearing its label.
        if (!folder.has_journal || (folder.year_label != check.current_year && folder.year_label != "Curent")) continue;
        auto archive = open_archive(archive_file_path(folder.path, kJournalFile), folder.year_label);
        if (!archive) continue;
        check.journals_read.push_back(archive->file.path());
        for_each_readable_record(archive->file, [&](std::uint64_t index, std::span<const std::byte> bytes) {
            if (!line_may_belong(bytes, key)) return WalkStep::Continue;
            const LedgerLine line = decode_ledger_line(bytes, index, folder.year_label);
            if (!line_belongs(line, key)) return WalkStep::Continue;
            // The two tests are independent: a line with 113 accounts on both sides adds to both
            // sums and leaves the balance unchanged.
            if (line.credit_account.starts_with("113")) in += line.amount;
            if (line.debit_account.starts_with("113")) out += line.amount;
            return WalkStep::Continue;
        });
    }
    // A journal that could not be opened is not listed, so this also covers a year whose journals
    // all failed to open.
    if (check.journals_read.empty()) return std::nullopt;
    check.expected = member.fund_opening_balance + in - out;
    check.difference = check.found - check.expected;
    return check;
}

}  // namespace veltora::audit
