/*
 * Writes a whole archive from a profile and a seed. Members and loans are generated first, then
 * the journal month by month, each month into its own folder, and at the end the registers, which
 * go into the newest folder only. One random source runs through the members and the journal, so
 * the order of these calls decides the content. Counts gather in a summary, and a standard
 * exception on the way becomes the returned error text.
 */
#include "sample_archive.hpp"

#include <fmt/format.h>

#include "chart_of_accounts.hpp"
#include "journal.hpp"
#include "members.hpp"
#include "random_source.hpp"
#include "parsers/legacy_files.hpp"
#include "support/legacy_writers.hpp"

namespace veltora::sample {
namespace fs = std::filesystem;

namespace {

// Zero-padded, so July 2021 gives woc/2021/07 and folder names sort by date.
fs::path folder_of(const fs::path& out, Month m) {
    return out / "woc" / fmt::format("{:04}", m.year()) / fmt::format("{:02}", m.month());
}

// Ties writing to counting, so that a record file cannot miss the byte total. It holds a
// reference, so the summary must outlive it.
class ArchiveWriter {
public:
    explicit ArchiveWriter(SampleSummary& summary) : summary_(summary) {}

    void records(const fs::path& file, const std::vector<fixtures::Bytes>& records) {
        fixtures::write_records(file, records);
        summary_.bytes += fs::file_size(file);
    }

private:
    SampleSummary& summary_;
};

}  // namespace

std::expected<SampleSummary, std::string> write_sample_archive(const SampleProfile& profile, std::uint64_t seed,
                                                               const fs::path& out) {
    // The error_code overload does not throw, which matters here because this test stands outside
    // the try block.
    if (std::error_code ec; fs::exists(out / "woc", ec)) {
        return std::unexpected(fmt::format("{} already holds a woc folder; remove it or choose another folder",
                                           out.string()));
    }
    SampleSummary summary;
    ArchiveWriter writer(summary);
    RandomSource random(seed);

    try {
        const MemberRegister members = generate_members(profile, random);
        JournalGenerator journal(members, profile);
        // Declared outside the loop because the months share it and the chart of accounts reads it
        // after the last one.
        Turnovers current_year;
        for (const Month month : profile.months) {
            const fs::path folder = folder_of(out, month);
            fs::create_directories(folder);
            const MonthJournal entries = journal.generate(month, random, current_year);
            writer.records(folder / kJournalFile.name, fixtures::encode_records(entries.lines));
            writer.records(folder / kVouchersFile.name, fixtures::encode_records(entries.vouchers));
            summary.journal_lines += entries.lines.size();
            summary.documents += entries.vouchers.size();
            summary.folders++;
        }

        // The profile must list at least one month, with the newest last.
        const fs::path current = folder_of(out, profile.months.back());
        std::vector<fixtures::Bytes> member_records;
        std::vector<fixtures::Bytes> loan_blocks;
        member_records.reserve(members.members.size());
        loan_blocks.reserve(members.members.size());
        for (const auto& member : members.members) {
            member_records.push_back(fixtures::encode_member(member.fields));
            // Members without loans get a block too; skipping one would shift the later blocks
            // away from their members.
            loan_blocks.push_back(encode_loan_block_of(member));
        }
        writer.records(current / kMembersFile.name, member_records);
        writer.records(current / kLoansFile.name, loan_blocks);
        writer.records(current / kGuarantorsFile.name, fixtures::encode_records(members.guarantors));
        const auto accounts = chart_of_accounts(current_year);
        writer.records(current / kAccountsFile.name, fixtures::encode_records(accounts));
        // Written without the writer, so its size is not in the byte total.
        fixtures::write_text_file(out / "FIR" / "chitanta.xml", fixtures::sample_receipt_template());

        summary.members = members.members.size();
        summary.loans = members.loan_count;
        summary.guarantors = members.guarantors.size();
        summary.accounts = accounts.size();
    } catch (const std::exception& error) {
        // Files already written stay on disk, so a new run into the same folder is refused until
        // woc is removed.
        return std::unexpected(error.what());
    }
    return summary;
}

}  // namespace veltora::sample
