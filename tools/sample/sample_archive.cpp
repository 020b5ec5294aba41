/*
 * Builds a complete sample archive in one pass: members first, then the journal month by month,
 * then the files whose figures depend on that journal. The register of members, the running
 * turnovers and the random source are carried through all the months, so the order of the steps is
 * part of the result. Fund balances are worked out once the last month is written, and the chart
 * of accounts comes after them because its control totals are read from the finished member and
 * loan records. Faults, when asked for, are planted between these steps, each before the records
 * it touches are encoded.
 */
#include "sample_archive.hpp"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>

#include "analysis/audit/member_attribution.hpp"
#include "chart_of_accounts.hpp"
#include "encoding/unicode.hpp"
#include "fault_plan.hpp"
#include "journal.hpp"
#include "members.hpp"
#include "parsers/ledger_line.hpp"
#include "parsers/legacy_files.hpp"
#include "parsers/loan_record.hpp"
#include "parsers/member_record.hpp"
#include "random_source.hpp"
#include "support/legacy_writers.hpp"

namespace veltora::sample {
namespace fs = std::filesystem;

namespace {

// Zero padding keeps the names at fixed width: index 24258 is year 2021, month 7, and gives
// woc/2021/07.
fs::path folder_of(const fs::path& out, Month m) {
    return out / "woc" / fmt::format("{:04}", m.year()) / fmt::format("{:02}", m.month());
}

// Rounds instead of truncating, since 0.29 * 100.0 comes out just under 29 as a double and a plain
// cast would give 28.
std::int64_t cents_of(double lei) { return std::llround(lei * 100.0); }

// A decoded amount (scale 0..2) in cents.
std::int64_t cents_of(const Amount& amount) {
    Amount::Mantissa cents = amount.mantissa();
    // Each missing decimal is one multiplication by ten: 12.5 has mantissa 125 and scale 1, giving
    // 1250 cents. At scale 2 the mantissa is already in cents.
    for (std::uint8_t s = amount.scale(); s < 2; ++s) cents *= 10;
    const auto value = static_cast<std::int64_t>(cents);
    return amount.negative() ? -value : value;
}

// Adds the size of each record file to the summary as it is written. The receipt template and the
// fault manifest bypass this class, so they are not part of `bytes`. The summary must outlive the
// writer, which holds only a reference.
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

// Each member's current-year fund movements, by the member card's rule applied to the journal
// lines as the program decodes them: what the member's fund balance is derived from.
class FundLedger {
public:
    // Members are encoded and decoded again so that attribution works on what a reader of the file
    // would see. Position i in the register is also the index into net_, so the member order must
    // not change afterwards.
    explicit FundLedger(const MemberRegister& members) {
        std::vector<MemberRecord> decoded;
        decoded.reserve(members.members.size());
        for (std::size_t i = 0; i < members.members.size(); ++i) {
            decoded.push_back(decode_member(fixtures::encode_member(members.members[i].fields), i));
        }
        attribution_ = audit::MemberAttribution(decoded);
        net_.assign(members.members.size(), 0);
    }

    // `encoded` and `lines` must run in parallel: entry i of both is the same journal line, the
    // account and owner coming from the decoded form and the amount from the fields.
    void add(const std::vector<fixtures::Bytes>& encoded, const std::vector<fixtures::LedgerFields>& lines,
             const std::string& year_label) {
        std::vector<std::uint32_t> owners;
        for (std::size_t i = 0; i < encoded.size(); ++i) {
            const LedgerLine line = decode_ledger_line(encoded[i], i, year_label);
            // A credit to an account starting with 113 raises the fund and a debit lowers it; the
            // prefix test takes in longer account numbers too.
            const bool in = line.credit_account.starts_with("113"), out = line.debit_account.starts_with("113");
            if (in == out) continue;  // no fund movement, or one that leaves the fund as it was
            attribution_.members_of(line, owners);
            const std::int64_t cents = cents_of(lines[i].amount);
            // The amount is not shared out: a deposit of 50.00 attributed to two members adds 5000
            // cents to each, and a line without owners changes nothing.
            for (std::uint32_t owner : owners) net_[owner] += in ? cents : -cents;
        }
    }

    std::int64_t net(std::size_t member) const { return net_[member]; }

private:
    audit::MemberAttribution attribution_;
    std::vector<std::int64_t> net_;  // cents: deposits minus withdrawals
};

// Registers' totals the chart's control accounts close on, from the records as written.
ControlTotals control_totals(const MemberRegister& members) {
    ControlTotals totals;
    for (const auto& member : members.members) {
        totals.fund_balances += cents_of(member.fields.fund_balance);
        // Loans are read back from the encoded block rather than from the plans, so the totals
        // agree with what the loan file holds.
        const fixtures::Bytes block = encode_loan_block_of(member);
        for (std::size_t s = 0; s < kLoanSlotsPerBlock; ++s) {
            const std::span<const std::byte> slot(block.data() + s * kLoanSlotSize, kLoanSlotSize);
            const auto loan = decode_loan_slot(slot, s, 0);
            if (!loan) continue;
            totals.principal_balances += cents_of(loan->principal_balance);
            // Interest still owed is the contract total less what was paid: 120.00 - 45.50 adds
            // 7450 cents.
            totals.interest_unpaid += cents_of(loan->interest_total - loan->interest_paid);
        }
    }
    return totals;
}

}  // namespace

std::expected<SampleSummary, std::string> write_sample_archive(const SampleProfile& profile, std::uint64_t seed,
                                                               const fs::path& out, int plant_per_kind) {
    // Checked before anything is written. The error_code overload does not throw, which matters
    // because this line stands outside the try block.
    if (std::error_code ec; fs::exists(out / "woc", ec)) {
        return std::unexpected(
            fmt::format("{} already holds a woc folder; remove it or choose another folder", out.string()));
    }
    SampleSummary summary;
    ArchiveWriter writer(summary);
    // Every draw advances this one engine, so an extra draw or a changed call order alters
    // everything generated after it.
    RandomSource random(seed);
    FaultPlanter planter(profile, seed, plant_per_kind);

    try {
        MemberRegister members = generate_members(profile, random);
        FundLedger funds(members);
        JournalGenerator journal(members, profile);
        Turnovers current_year;
        for (std::size_t m = 0; m < profile.months.size(); ++m) {
            const Month month = profile.months[m];
            const fs::path folder = folder_of(out, month);
            fs::create_directories(folder);
            MonthJournal entries =
                journal.generate(month, random, current_year, planter.month_plants(m), planter.random());
            // Has to come before encode_records, so that planted lines reach both the journal file
            // and the fund movements.
            planter.plant_orphan_lines(m, members, entries);
            planter.record(entries.planted);
            const auto lines = fixtures::encode_records(entries.lines);
            // Only the current year counts, because the balance starts from the year's opening
            // balance. In the small profile 2020-12 is written but not added, while 2021-06 and
            // 2021-07 are.
            if (month.year() == kCurrentYear) funds.add(lines, entries.lines, fmt::format("{:04}", month.year()));
            writer.records(folder / kJournalFile.name, lines);
            writer.records(folder / kVouchersFile.name, fixtures::encode_records(entries.vouchers));
            summary.journal_lines += entries.lines.size();
            summary.documents += entries.vouchers.size();
            summary.folders++;
        }

        // The fund balance at the end: the opening balance plus the year's movements.
        for (std::size_t i = 0; i < members.members.size(); ++i) {
            auto& f = members.members[i].fields;
            // Summed in whole cents and divided once: an opening 1200.00 and a net 35050 give
            // 155050, stored as 1550.50.
            f.fund_balance = static_cast<double>(cents_of(f.fund_opening_balance) + funds.net(i)) / 100.0;
        }
        // Must follow the loop above, which would overwrite a fault planted in a fund balance, and
        // precede the encoding below.
        planter.plant_member_faults(members);

        // The last month's folder already exists, created by the journal loop.
        const fs::path current = folder_of(out, profile.months.back());
        std::vector<fixtures::Bytes> member_records;
        std::vector<fixtures::Bytes> loan_blocks;
        member_records.reserve(members.members.size());
        loan_blocks.reserve(members.members.size());
        // Both lists get one entry per member, even for a member without loans, which keeps block
        // i matched to record i.
        for (const auto& member : members.members) {
            member_records.push_back(fixtures::encode_member(member.fields));
            loan_blocks.push_back(encode_loan_block_of(member));
        }
        writer.records(current / kMembersFile.name, member_records);
        writer.records(current / kLoansFile.name, loan_blocks);
        writer.records(current / kGuarantorsFile.name, fixtures::encode_records(members.guarantors));
        // Needs the turnovers of all months and the final member records, so it cannot move up.
        // Chart faults are planted afterwards and leave the totals passed in here as they were.
        auto accounts = chart_of_accounts(current_year, control_totals(members));
        planter.plant_chart_faults(accounts);
        writer.records(current / kAccountsFile.name, fixtures::encode_records(accounts));
        fixtures::write_text_file(out / "FIR" / "chitanta.xml", fixtures::sample_receipt_template());
        if (plant_per_kind > 0) fixtures::write_text_file(out / kFaultManifestName, planter.manifest_json());

        summary.members = members.members.size();
        summary.loans = members.loan_count;
        summary.guarantors = members.guarantors.size();
        summary.accounts = accounts.size();
        summary.planted = planter.planted().size();
    } catch (const std::exception& error) {
        // Any standard exception from the steps above, such as a failed write, becomes the error
        // message. Files already written stay on disk.
        return std::unexpected(error.what());
    }
    return summary;
}

}  // namespace veltora::sample
