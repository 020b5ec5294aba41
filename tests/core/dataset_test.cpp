/*
 * Writes small archives of legacy registers to disk, loads them with load_dataset and checks the
 * resulting LegacyDataset. Missing and badly sized registers end up in the skipped list and
 * oversized ones in the refused list, while the remaining registers still load. The contract index
 * joins two files: loan block number i belongs to member number i, so without members there is no
 * index. Most tests start from write_full_woc and then damage or enlarge one file, so their
 * expected counts depend on what that helper writes. Other tests cover cancellation and decoding
 * the members on several threads.
 */
#include "parsers/dataset.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "parsers/memory_bounds.hpp"
#include "support/legacy_writers.hpp"

namespace veltora {
namespace {

using fixtures::FixtureArchive;
using fixtures::LoanSlotFields;
using fixtures::MemberFields;

// Keeps the order of the dataset and does not sort, so comparing the result also checks file
// order.
std::vector<std::string> member_names(const LegacyDataset& d) {
    std::vector<std::string> out;
    for (const auto& m : d.members) out.push_back(m.name);
    return out;
}

// "FILE: Variant" for each skipped source, in the order the loader met them.
std::vector<std::string> skipped_names(const LegacyDataset& d) {
    std::vector<std::string> out;
    for (const SkippedSource& s : d.skipped) {
        const std::string diagnostic = s.error.diagnostic();
        // The argument of find_first_of is a set of characters, so the cut falls at the first
        // space or opening bracket, whichever comes first. "InvalidFileSize (x)" would be cut at
        // index 15, leaving the bare variant name. If neither occurs, npos makes substr keep the
        // whole text.
        out.push_back(s.path.filename().string() + ": " + diagnostic.substr(0, diagnostic.find_first_of(" (")));
    }
    return out;
}

// Later tests count on these contents: two members, two vouchers, one account, one guarantor, and
// contracts for the first member only. Changing a record here changes their expected numbers.
void write_full_woc(const FixtureArchive& archive, const std::string& dir) {
    archive.write(dir, "BAZA.WOK",
                  fixtures::encode_records(std::vector<MemberFields>{{.name = "POP ION", .card_number = 1},
                                                                     {.name = "DAN ANA", .card_number = 2}}));
    archive.write(dir, "ACTE.WOK",
                  fixtures::encode_records(
                      std::vector<fixtures::VoucherFields>{{.receipt_number = "R1"}, {.receipt_number = "R2"}}));
    archive.write(dir, "CONTURI.WOK",
                  fixtures::encode_records(std::vector<fixtures::AccountFields>{{.code = "5311.01"}}));
    archive.write(dir, "GIRANT.WOK",
                  fixtures::encode_records(std::vector<fixtures::GuarantorFields>{{.name = "GIRANT UNU"}}));
    // One block per member, in the order of BAZA.WOK. Contract 99 has an initial principal of zero
    // and so counts as an empty slot, which leaves 11 and 12 for POP ION. The second block is
    // empty, so DAN ANA gets no index entry.
    archive.write(dir, "IMPRUMUT.WOK",
                  {fixtures::encode_loan_block({{.contract_number = 11, .principal_initial = 100},
                                                {.contract_number = 99, .principal_initial = 0},
                                                {.contract_number = 12, .principal_initial = 5}}),
                   fixtures::encode_loan_block({})});
}

TEST(DatasetLoad, LoadsEveryRegisterInFileOrderAndTheContractIndex) {
    FixtureArchive archive;
    write_full_woc(archive, "woc/2021/07");
    archive.write_text("FIR/chitanta.xml", "<element denumire=\"Nr\"/>\n");

    auto d = load_dataset(archive.path("woc/2021/07"), archive.path("FIR"));
    EXPECT_EQ(member_names(d), (std::vector<std::string>{"POP ION", "DAN ANA"}));
    // Record indexes start at zero, and the contract index uses the same numbering for its keys.
    EXPECT_EQ(d.members[1].record_index, 1u);
    ASSERT_EQ(d.vouchers.size(), 2u);
    EXPECT_EQ(d.vouchers[1].receipt_number, "R2");
    ASSERT_EQ(d.accounts.size(), 1u);
    EXPECT_EQ(d.accounts[0].code, "5311.01");
    ASSERT_EQ(d.guarantors.size(), 1u);
    EXPECT_EQ(d.guarantors[0].name, "GIRANT UNU");
    // Slot order, empty slots left out; a member whose block is empty gets no entry.
    EXPECT_EQ(d.member_contracts, (ContractIndex{{0, {11, 12}}}));
    EXPECT_EQ(d.loaded_fir_dir, archive.path("FIR"));
    ASSERT_TRUE(d.receipt_template.has_value());
    EXPECT_EQ(d.receipt_template->fields.size(), 1u);
    EXPECT_TRUE(d.archives.empty());  // discovered by the caller
    EXPECT_TRUE(d.skipped.empty());
}

// A load hears each register read; cancelled, it reads no further register and stops inside the
// one it is in, from the first record, on every thread decoding BAZA.WOK.
TEST(DatasetLoad, ReportsEachRegisterAndStopsWhenCancelled) {
    FixtureArchive archive;
    write_full_woc(archive, "woc/2021/07");
    // control keeps the address of this flag and the callbacks capture it by reference, so it must
    // outlive every load below. It is atomic because decoding threads may read it while a callback
    // sets it.
    std::atomic<bool> cancel = false;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> reports;
    WorkControl control{.cancel = &cancel, .progress = [&](std::uint64_t done, std::uint64_t total) {
                            reports.emplace_back(done, total);
                        }};
    auto whole = load_dataset(archive.path("woc/2021/07"), archive.path("FIR"), 0, control);
    // Five registers give five reports, with done counting from 1 up to the total.
    EXPECT_EQ(reports, (std::vector<std::pair<std::uint64_t, std::uint64_t>>{{1, 5}, {2, 5}, {3, 5}, {4, 5}, {5, 5}}));
    EXPECT_EQ(whole.members.size(), 2u);

    // Cancelled while the first register is read: nothing after it is read or reported.
    reports.clear();
    // The callback replaces the first one in the same control object and raises the flag on its
    // first call. That report comes after the members are decoded, which is why both are kept
    // while vouchers and contracts stay empty.
    control.progress = [&](std::uint64_t done, std::uint64_t total) {
        reports.emplace_back(done, total);
        cancel = true;
    };
    auto after_members = load_dataset(archive.path("woc/2021/07"), archive.path("FIR"), 0, control);
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_EQ(after_members.members.size(), 2u);
    EXPECT_TRUE(after_members.vouchers.empty());
    EXPECT_TRUE(after_members.member_contracts.empty());

    // Cancelled before it starts, with BAZA.WOK split over two threads: no record decoded.
    for (unsigned threads : {1u, 2u}) {
        // The flag is still true from the previous load, and this loop depends on that. Resetting
        // it in between would turn these into ordinary full loads.
        auto none = load_dataset(archive.path("woc/2021/07"), archive.path("FIR"), threads, control);
        EXPECT_TRUE(none.members.empty()) << threads;
        // Registers left unread because of the cancel are not listed as skipped; that list is for
        // sources that failed.
        EXPECT_TRUE(none.skipped.empty()) << threads;
    }
}

// BAZA.WOK decoded in parts on several threads gives the members of one walk, in file order,
// whatever the number of parts (more parts than records included).
TEST(DatasetLoad, MembersDecodedInPartsAreThoseOfOneWalk) {
    FixtureArchive archive;
    std::vector<MemberFields> fields;
    // 23 records do not divide evenly by 2, 3 or 7, so the parts have unequal lengths and a wrong
    // boundary would lose or repeat a record. The number added to the cnp runs from 10 to 32,
    // which keeps every value at 13 characters.
    for (std::uint32_t i = 0; i < 23; ++i) {
        fields.push_back({.name = "MEMBRU " + std::to_string(i),
                          .card_number = 100 + i,
                          .cnp = "18501011234" + std::to_string(10 + i)});
    }
    archive.write("woc", "BAZA.WOK", fixtures::encode_records(fields));
    // The record index and file offset are part of each row because they depend on where a part
    // begins. A part that numbered its records from zero would still have the right names but
    // would fail here.
    auto rows = [](const LegacyDataset& d) {
        std::vector<std::string> out;
        for (const MemberRecord& m : d.members) {
            out.push_back(m.name + "|" + std::to_string(m.card_number) + "|" + m.cnp + "|" +
                          std::to_string(m.record_index) + "|" + std::to_string(m.file_offset));
        }
        return out;
    };
    // The load with one thread is the reference for all the others, so its size and last index are
    // checked on their own first.
    const LegacyDataset one = load_dataset(archive.path("woc"), archive.path("FIR"), 1);
    ASSERT_EQ(one.members.size(), 23u);
    EXPECT_EQ(one.members[22].record_index, 22u);
    // 40 threads for 23 records covers the case where some parts would have nothing to decode.
    for (const unsigned threads : {0u, 2u, 3u, 7u, 40u}) {
        const LegacyDataset parts = load_dataset(archive.path("woc"), archive.path("FIR"), threads);
        EXPECT_EQ(rows(parts), rows(one)) << threads;
        EXPECT_EQ(skipped_names(parts), skipped_names(one)) << threads;
    }
}

TEST(DatasetLoad, OnlyMembersPresent) {
    FixtureArchive archive;
    archive.write("woc", "BAZA.WOK", fixtures::encode_records(std::vector<MemberFields>{{.name = "SINGUR"}}));
    auto d = load_dataset(archive.path("woc"), archive.path("FIR"));
    EXPECT_EQ(member_names(d), (std::vector<std::string>{"SINGUR"}));
    EXPECT_TRUE(d.member_contracts.empty());
    EXPECT_TRUE(d.vouchers.empty());
    EXPECT_TRUE(d.accounts.empty());
    EXPECT_TRUE(d.guarantors.empty());
    // The receipt template is missing too, yet the list below names only the four registers: an
    // absent template is not reported as skipped.
    EXPECT_FALSE(d.receipt_template.has_value());
    // Every register the lists lack is named, with its reason.
    EXPECT_EQ(skipped_names(d), (std::vector<std::string>{"ACTE.WOK: FileNotFound", "CONTURI.WOK: FileNotFound",
                                                          "GIRANT.WOK: FileNotFound", "IMPRUMUT.WOK: FileNotFound"}));
}

TEST(DatasetLoad, BadSizeMemberFileLoadsNoMembers) {
    FixtureArchive archive;
    write_full_woc(archive, "woc");
    // 4097 bytes is one more than two records of 2048. The file is rejected as a whole; the two
    // complete records are not salvaged.
    fixtures::write_bytes(archive.path("woc") / "BAZA.WOK", fixtures::Bytes(2 * 2048 + 1));
    auto d = load_dataset(archive.path("woc"), archive.path("FIR"));
    EXPECT_TRUE(d.members.empty());
    EXPECT_TRUE(d.member_contracts.empty());  // nobody to index
    EXPECT_EQ(d.vouchers.size(), 2u);         // the other registers are independent
    EXPECT_EQ(skipped_names(d), (std::vector<std::string>{"BAZA.WOK: InvalidFileSize"}));
}

TEST(DatasetLoad, MembersBeyondTheLastLoanBlockHaveNoContracts) {
    // Three members but only two loan blocks, so C has no block and no entry. A's contract sits in
    // slot 3 with the other slots unset, so used slots need not start at the front. B's contract
    // number is 0 and is still indexed, because its principal of 0.006 is not zero; the principal
    // decides whether a slot is used, not the number.
    FixtureArchive archive;
    archive.write("woc", "BAZA.WOK",
                  fixtures::encode_records(std::vector<MemberFields>{{.name = "A"}, {.name = "B"}, {.name = "C"}}));
    archive.write("woc", "IMPRUMUT.WOK",
                  {fixtures::encode_loan_block_at({{3, LoanSlotFields{.contract_number = 7, .principal_initial = 1}}}),
                   fixtures::encode_loan_block({{.contract_number = 0, .principal_initial = 0.006}})});
    auto d = load_dataset(archive.path("woc"), archive.path("FIR"));
    EXPECT_EQ(d.member_contracts, (ContractIndex{{0, {7}}, {1, {0}}}));
}

TEST(DatasetLoad, BadSizeLoanFileGivesNoContracts) {
    FixtureArchive archive;
    write_full_woc(archive, "woc");
    // 3073 bytes cannot be split into whole loan blocks. Only the index is lost; the members do
    // not depend on this file.
    fixtures::write_bytes(archive.path("woc") / "IMPRUMUT.WOK", fixtures::Bytes(3073));
    auto d = load_dataset(archive.path("woc"), archive.path("FIR"));
    EXPECT_EQ(d.members.size(), 2u);
    EXPECT_TRUE(d.member_contracts.empty());
    EXPECT_EQ(skipped_names(d), (std::vector<std::string>{"IMPRUMUT.WOK: InvalidFileSize"}));
}

TEST(DatasetLoad, ReloadForAnotherDirectoryKeepsNothingOfTheFirst) {
    FixtureArchive archive;
    write_full_woc(archive, "first");
    archive.write("second", "BAZA.WOK", fixtures::encode_records(std::vector<MemberFields>{{.name = "NOU"}}));
    auto first = load_dataset(archive.path("first"), archive.path("FIR"));
    // Without this check the empty lists expected from the second load would prove nothing about
    // leftovers.
    ASSERT_FALSE(first.vouchers.empty());
    auto second = load_dataset(archive.path("second"), archive.path("FIR"));
    EXPECT_EQ(member_names(second), (std::vector<std::string>{"NOU"}));
    EXPECT_TRUE(second.vouchers.empty());
    EXPECT_TRUE(second.accounts.empty());
    EXPECT_TRUE(second.guarantors.empty());
    EXPECT_TRUE(second.member_contracts.empty());
}

// A register one record longer than its bound is refused unread and named with its length; the
// other registers load as usual. The long files are sparse, so the test costs no disk.
TEST(DatasetLoad, RegistersPastTheirMemoryBoundAreRefusedAndListed) {
    struct BoundCase {
        const char* file;  // as the legacy system names it
        LegacyFileKind kind;
        std::uint64_t bound;  // bytes
    };
    const BoundCase cases[] = {
        {"BAZA.WOK", kMembersFile, kMemberFileBound},
        {"ACTE.WOK", kVouchersFile, kVoucherFileBound},
        {"GIRANT.WOK", kGuarantorsFile, kGuarantorFileBound},
        {"CONTURI.WOK", kAccountsFile, kAccountFileBound},
    };
    for (const BoundCase& c : cases) {
        SCOPED_TRACE(c.file);
        FixtureArchive archive;
        write_full_woc(archive, "woc");
        // The smallest whole number of records that exceeds the bound. With a bound of 10 and
        // records of 4 it gives (10 / 4 + 1) * 4 = 12. Staying on a multiple of the record size
        // matters: otherwise the file could be skipped for its size before the bound is tested.
        const std::uint64_t size = (c.bound / c.kind.record_size + 1) * c.kind.record_size;
        std::filesystem::resize_file(archive.path("woc") / c.file, size);
        ASSERT_EQ(c.kind.name, c.file);
        ASSERT_EQ(in_memory_bound(c.kind), c.bound);

        auto d = load_dataset(archive.path("woc"), archive.path("FIR"));
        // Must stop the test on failure, since the next lines read element 0.
        ASSERT_EQ(d.refused.size(), 1u);
        EXPECT_EQ(d.refused[0].file_name, c.file);
        EXPECT_EQ(d.refused[0].size, size);
        EXPECT_EQ(d.refused[0].bound, c.bound);
        const std::string file = c.file;
        EXPECT_EQ(d.members.size(), file == "BAZA.WOK" ? 0u : 2u);
        EXPECT_EQ(d.vouchers.size(), file == "ACTE.WOK" ? 0u : 2u);
        EXPECT_EQ(d.guarantors.size(), file == "GIRANT.WOK" ? 0u : 1u);
        EXPECT_EQ(d.accounts.size(), file == "CONTURI.WOK" ? 0u : 1u);
        // The loan file is intact in all four cases, but refusing BAZA.WOK leaves no members to
        // attach contracts to.
        EXPECT_EQ(d.member_contracts.empty(), file == "BAZA.WOK");
    }
}

TEST(DatasetLoad, ARegisterAtItsBoundLoadsWhole) {
    FixtureArchive archive;
    write_full_woc(archive, "woc");
    // The division rounds down, so this is the largest whole number of records that stays within
    // the bound.
    const std::uint64_t records = kAccountFileBound / kAccountsFile.record_size;
    std::filesystem::resize_file(archive.path("woc") / "CONTURI.WOK", records * kAccountsFile.record_size);
    auto d = load_dataset(archive.path("woc"), archive.path("FIR"));
    EXPECT_TRUE(d.refused.empty());
    // Growing the file appends zero bytes, and the loader counts those blank records as accounts
    // as well. The one real account remains first.
    ASSERT_EQ(d.accounts.size(), records);
    EXPECT_EQ(d.accounts.front().code, "5311.01");
    EXPECT_FALSE(in_memory_bound(kJournalFile).has_value());  // journals are never held whole
    EXPECT_FALSE(in_memory_bound(kLoansFile).has_value());
}

TEST(DatasetLoad, LowerCaseNamesAreNotUsedInTheWocDirectory) {
    FixtureArchive archive;
    // Needs a file system that tells case apart; on a case-blind one these files would be found as
    // BAZA.WOK and ACTE.WOK.
    archive.write("woc", "baza.wok", fixtures::encode_records(std::vector<MemberFields>{{.name = "A"}}));
    archive.write("woc", "acte.wok", fixtures::encode_records(std::vector<fixtures::VoucherFields>{{}}));
    auto d = load_dataset(archive.path("woc"), archive.path("FIR"));
    EXPECT_TRUE(d.members.empty());
    EXPECT_TRUE(d.vouchers.empty());
}

}  // namespace
}  // namespace veltora
