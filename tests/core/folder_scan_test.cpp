/*
 * Checks that scanning archive folders on several workers gives what one thread gives. The first
 * tests drive scan_folders_in_order with plain counters instead of real folders, to pin down merge
 * order, how far work runs ahead of a stop, cancelling and errors. The later ones build member
 * cards and account sheets, turn them into text and compare the text for several thread counts
 * with the one-thread text. The sample tests are compiled only where VELTORA_SAMPLE_TOOL is
 * defined, and share one generated archive that is set up once for the suite.
 */
#include "analysis/folder_scan.hpp"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "analysis/member_card.hpp"
#include "analysis/searches.hpp"
#include "support/legacy_writers.hpp"
#include "support/scan_text.hpp"

namespace veltora {
namespace {

namespace fs = std::filesystem;
using fixtures::card_text;
using fixtures::sheet_text;

// ---- the ordered scan itself ----------------------------------------------------------------------

TEST(FolderScan, MergesEveryResultInOrderAndStartsNothingAfterMergeStops) {
    for (const unsigned threads : {1u, 2u, 3u, 8u}) {
        // Atomic because the scan callback may run on several workers at once. The merged vector
        // is a plain one with no lock, so the test relies on merge calls never overlapping.
        std::atomic<std::size_t> scanned{0};
        std::vector<std::size_t> merged;
        scan_folders_in_order<std::string>(
            300, threads, {},
            [&](std::size_t i) {
                scanned++;
                // The text depends on the index, so a result handed to the wrong merge shows up:
                // folder 20 gives "xxx20", since 20 % 17 is 3.
                return std::string(i % 17, 'x') + std::to_string(i);  // uneven work
            },
            [&](std::size_t i, std::string value) {
                EXPECT_EQ(value, std::string(i % 17, 'x') + std::to_string(i));
                merged.push_back(i);
                return i < 40;
            });
        ASSERT_EQ(merged.size(), 41u) << threads << " threads";  // 0..40: merge said stop at 40
        // The size alone would not notice a swapped or repeated folder; this checks that position
        // i holds folder i.
        for (std::size_t i = 0; i < merged.size(); ++i) EXPECT_EQ(merged[i], i);
        // Only the results that fit the waiting room were started past the stop.
        EXPECT_LE(scanned.load(), 41u + 2 * threads) << threads << " threads";
    }
}

// The first lines of an account sheet found in the newest folder: no other folder is read.
TEST(FolderScan, NothingIsStartedAheadOfMergesThatAskedForMore) {
    for (const unsigned threads : {2u, 4u, 8u}) {
        // Merge asks for more while i < last, so folder `last` is the final one merged. With last
        // = 0 the first merge already stops, and the upper bound is 0 + min(2 * threads, 1) = 1:
        // nothing but folder 0 may be scanned. With 2 threads and last = 5 it is 5 + min(4, 6) =
        // 9.
        for (const std::size_t last : {0u, 1u, 5u}) {
            std::atomic<std::size_t> scanned{0};
            scan_folders_in_order<std::size_t>(
                100, threads, {}, [&](std::size_t i) { return ++scanned, i; },
                [&](std::size_t i, std::size_t) { return i < last; });
            // Each merge that wanted more lets one folder more start ahead, up to 2 per worker.
            EXPECT_LE(scanned.load(), last + std::min<std::size_t>(2 * threads, last + 1))
                << threads << " threads, stop at " << last;
            // Folders 0 to `last` must have been scanned to be merged, which makes last + 1 the
            // least possible count.
            EXPECT_GE(scanned.load(), last + 1) << threads << " threads, stop at " << last;
        }
    }
}

// Cancelling is separate from a merge that returns false: here merge always asks for more, so the
// flag alone can end the scan before folder 100.
TEST(FolderScan, CancelledWorkMergesNothingMoreAndReportsFoldersMerged) {
    for (const unsigned threads : {1u, 2u}) {
        std::atomic<bool> cancel{false};
        std::vector<std::uint64_t> reported;
        const WorkControl control{.cancel = &cancel, .progress = [&](std::uint64_t done, std::uint64_t total) {
                                      EXPECT_EQ(total, 100u);
                                      // Progress counts merged folders, not scanned ones, so a
                                      // worker that is ahead of the merges must not show up here.
                                      reported.push_back(done);
                                  }};
        std::size_t merges = 0;
        scan_folders_in_order<int>(
            100, threads, control, [](std::size_t i) { return static_cast<int>(i); },
            [&](std::size_t, int) {
                // The flag is raised from inside the fifth merge, which makes the stopping point
                // exact for both thread counts.
                if (++merges == 5) cancel = true;
                return true;
            });
        EXPECT_EQ(merges, 5u) << threads << " threads";
        // The fifth folder is still reported although cancel was already set during its merge: its
        // result did go in.
        EXPECT_EQ(reported, (std::vector<std::uint64_t>{1, 2, 3, 4, 5})) << threads << " threads";
    }
}

// With two workers folder 7 may fail while earlier folders are still waiting to be merged. The
// exception has to be held back until their merges are done, then leave scan_folders_in_order on
// the caller's side.
TEST(FolderScan, AFailedScanIsRethrownWhenItsTurnComes) {
    std::vector<std::size_t> merged;
    EXPECT_THROW(scan_folders_in_order<int>(
                     50, 2, {},
                     [](std::size_t i) {
                         if (i == 7) throw std::runtime_error("folder 7");
                         return static_cast<int>(i);
                     },
                     [&](std::size_t i, int) {
                         merged.push_back(i);
                         return true;
                     }),
                 std::runtime_error);
    // Folders 0 to 6 were merged before the error came out, and none after it.
    EXPECT_EQ(merged.size(), 7u);
}

// ---- the same card and sheet from one thread and from several ------------------------------------

const DateRange kAllTime{"01.01.1990", "31.12.2050"};

// Sets just the name and the card number that the card builder is asked about; the other fields
// keep their defaults.
MemberRecord member(std::string name, std::uint32_t card) {
    MemberRecord m;
    m.name = std::move(name);
    m.card_number = card;
    return m;
}

// Sums near the end of the decimal range overflow or not depending on how they are grouped: the
// parallel card must still be the one-pass card (X + X overflows before - X comes); 7.9e28 is
// just under the 2^96 of the decimal range.
TEST(FolderScanCard, TotalsNearTheDecimalLimitAreAddedInFileOrder) {
    fixtures::FixtureArchive archive;
    const auto deposit = [](double amount) {
        // The partner text ends in the card number, so these lines belong to the member ("POP
        // ANA", 42) asked for below.
        return fixtures::LedgerFields{.document_number = "D",
                                      .partner_text = "POP ANA 42",
                                      .debit_account = "5311.01",
                                      .credit_account = "113.01.01",
                                      .amount = amount};
    };
    archive.write("2020", "ARHCONT.WOK", fixtures::encode_records(std::vector{deposit(7.9e28)}));
    // The split over two folders is what matters. In file order X + X overflows at the first line
    // of 2021. Adding up each folder first would give X and then X - X = 0, a total of X with no
    // overflow, and so a different card.
    archive.write("2021", "ARHCONT.WOK", fixtures::encode_records(std::vector{deposit(7.9e28), deposit(-7.9e28)}));
    const std::vector<ArchiveFolder> folders = {
        {.path = archive.path("2020"), .year_label = "2020", .has_journal = true},
        {.path = archive.path("2021"), .year_label = "2021", .has_journal = true}};

    const MemberCard one = build_member_card(member("POP ANA", 42), kAllTime, folders, {}, 1);
    // Without an overflow in the one-thread card the comparison below would pass for either
    // grouping and prove nothing.
    ASSERT_TRUE(one.total_fund_deposits.overflowed());
    EXPECT_EQ(card_text(build_member_card(member("POP ANA", 42), kAllTime, folders, {}, 2)), card_text(one));
}

#ifdef VELTORA_SAMPLE_TOOL

// The generated medium sample (36 folders, about 100 000 journal lines), with a folder whose
// journal cannot be opened slipped in among the real ones.
class FolderScanSample : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, because generating the sample and discovering
    // its folders is too much to repeat for each test. The tests read the results through the
    // static pointers and must not change them.
    static void SetUpTestSuite() {
        root_ = new fixtures::FixtureArchive();
        // The single quotes keep a path with blanks in one shell argument.
        const std::string command = std::string("'") + VELTORA_SAMPLE_TOOL + "' --size medium --out '" +
                                    root_->root().string() + "' >/dev/null 2>&1";
        const int status = std::system(command.c_str());
        // WEXITSTATUS has a meaning only after WIFEXITED has held, hence the order of the two.
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
        const fs::path woc = root_->root() / "woc" / "2021" / "07";
        folders_ = new std::vector<ArchiveFolder>(discover_woc_archives(woc));
        // Also guards the insert below, which needs at least 10 folders to step over.
        ASSERT_GT(folders_->size(), 30u);
        // A directory bearing the journal's name exists on disk but cannot be read as a journal
        // file.
        fs::create_directories(root_->path("broken") / "ARHCONT.WOK");
        // has_journal is set so that the scan does try this folder. At index 10 it has real
        // folders on both sides, so skipping it must not disturb the order of what follows.
        folders_->insert(
            folders_->begin() + 10,
            ArchiveFolder{
                .path = root_->path("broken"), .year_label = "2020", .has_journal = true, .has_vouchers = false});
        auto members = search_members_console(woc, "");
        ASSERT_TRUE(members.has_value());
        members_ = new std::vector<MemberRecord>(std::move(*members));
    }
    // Deleting a null pointer does nothing, so this also works when the setup stopped at an early
    // assertion.
    static void TearDownTestSuite() {
        delete members_;
        delete folders_;
        delete root_;
    }

    static fixtures::FixtureArchive* root_;
    static std::vector<ArchiveFolder>* folders_;
    static std::vector<MemberRecord>* members_;
};
fixtures::FixtureArchive* FolderScanSample::root_ = nullptr;
std::vector<ArchiveFolder>* FolderScanSample::folders_ = nullptr;
std::vector<MemberRecord>* FolderScanSample::members_ = nullptr;

TEST_F(FolderScanSample, EveryCardIsTheSameOnAnyNumberOfThreads) {
    std::vector<MemberRecord> asked;
    // Every 37th member is a sample that keeps the run short while still reaching through the
    // whole list.
    for (std::size_t i = 0; i < members_->size(); i += 37) asked.push_back((*members_)[i]);
    asked.push_back(member("A", 0));  // in nearly every line: every list past its cap
    for (const auto& m : asked) {
        // The second range is given as bare years and cuts the scan down to part of the archive,
        // so folders partly or wholly out of range are compared as well.
        for (const DateRange& range : {kAllTime, DateRange{"2019", "2020"}}) {
            // The one-thread text is the yardstick; the loop below compares 2 and 5 threads with
            // it.
            const std::string one = card_text(build_member_card(m, range, *folders_, {}, 1));
            ASSERT_NE(one.find("skipped|"), std::string::npos);  // the broken folder is named
            for (const unsigned threads : {2u, 5u}) {
                ASSERT_EQ(card_text(build_member_card(m, range, *folders_, {}, threads)), one)
                    << m.name << ' ' << range.start_text << ' ' << threads << " threads";
            }
        }
    }
    const MemberCard busy = build_member_card(member("A", 0), kAllTime, *folders_, {}, 2);
    // Proves that the "A" card really ran past a cap, so the comparisons above covered cut lists
    // too, where a wrong order would keep different lines.
    EXPECT_GT(busy.ledger_lines_left_out, 0u);
}

TEST_F(FolderScanSample, EveryAccountSheetIsTheSameOnAnyNumberOfThreads) {
    // One search: an account, an optional year and partner filter, and the largest number of lines
    // wanted. No expected lines are stored, since the one-thread result serves as the expectation.
    struct SheetCase {
        const char* account;
        std::optional<std::string> year;
        std::optional<std::string> partner;
        std::size_t limit;
    };
    // The limits are picked for where the sheet fills up, as that is where a scan must stop:
    // early, midway, not at all, or with no room from the start.
    const SheetCase cases[] = {
        {"5311", std::nullopt, std::nullopt, 100},      // full inside the first folder
        {"5311", std::nullopt, std::nullopt, 100000},   // every folder
        {"2678.01", std::nullopt, std::nullopt, 1000},  // full somewhere in the middle
        {"114", "2020", std::nullopt, 100000},          // one year, the broken folder among them
        {"113", std::nullopt, "pop", 5000},
        {"8999", std::nullopt, std::nullopt, 1000},  // nothing
        {"5121", std::nullopt, std::nullopt, 0},
    };
    for (const auto& c : cases) {
        const std::string one =
            sheet_text(search_account_sheet(*folders_, c.account, c.year, c.partner, c.limit, {}, 1));
        for (const unsigned threads : {2u, 5u}) {
            EXPECT_EQ(sheet_text(search_account_sheet(*folders_, c.account, c.year, c.partner, c.limit, {}, threads)),
                      one)
                << c.account << " limit " << c.limit << ' ' << threads << " threads";
        }
    }
}

#endif  // VELTORA_SAMPLE_TOOL

}  // namespace
}  // namespace veltora
