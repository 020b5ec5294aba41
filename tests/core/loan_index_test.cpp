// The contract index of the dataset load takes shortcuts (a look at the stored binary64 before
// the full amount conversion, one batched walk instead of a read per member); these tests hold
// the shortcuts to the plain rules of the loan slot reader.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "parsers/dataset.hpp"
#include "parsers/loan_record.hpp"
#include "support/legacy_writers.hpp"

namespace veltora {
namespace {

using fixtures::FixtureArchive;
using fixtures::LoanSlotFields;
using fixtures::MemberFields;

TEST(LoanIndexTest, SlotInUseAgreesWithTheSlotDecoderAtTheEdgesOfItsShortcut) {
    const double cases[] = {
        0.0,
        -0.0,
        -0.01,
        0.004999,
        0.005,
        0.0050000001,
        0.00999,
        0.01,
        std::nextafter(0.01, 0.0),
        0.015,
        1e15,
        std::nextafter(1e15, 2e15),
        1e20,
        7.9e28,
        1e29,
        1e300,
        std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::quiet_NaN(),
        std::numeric_limits<double>::denorm_min(),
    };
    for (double principal : cases) {
        const auto slot = fixtures::encode_loan_slot({.contract_number = 5, .principal_initial = principal});
        EXPECT_EQ(loan_slot_used(slot), decode_loan_slot(slot, 0, 0).has_value()) << principal;
    }
}

TEST(LoanIndexTest, UsedSlotContractsAreTheContractsTheBlockReaderLists) {
    FixtureArchive archive;
    archive.write("woc", "IMPRUMUT.WOK",
                  {fixtures::encode_loan_block_at({
                      {0, LoanSlotFields{.contract_number = 31, .principal_initial = 9}},
                      {3, LoanSlotFields{.contract_number = 32, .principal_initial = 0.004}},
                      {7, LoanSlotFields{.contract_number = 0, .principal_initial = 0.006}},
                      {23, LoanSlotFields{.contract_number = 33, .principal_initial = 1e6}},
                  })});
    auto file = open_record_file(archive.path("woc"), "IMPRUMUT.WOK", kLoansFile.record_size);
    ASSERT_TRUE(file);
    auto block = read_record(*file, 0);
    auto loans = read_member_loans(*file, 0);
    ASSERT_TRUE(block && loans);
    std::vector<std::uint32_t> listed;
    for (const auto& loan : loans->loans) listed.push_back(loan.contract_number);
    EXPECT_EQ(listed, (std::vector<std::uint32_t>{31, 0, 33}));
    EXPECT_EQ(used_slot_contracts(*block), listed);
}

// More members and blocks than one batched read holds, loan blocks past the last member, and
// members past the last block: the index is what reading each member's block gives.
TEST(LoanIndexTest, ContractIndexOverManyBlocksMatchesReadingEachMember) {
    constexpr std::size_t kMembers = 400, kBlocks = 380;
    std::vector<MemberFields> members(kMembers);
    std::vector<fixtures::Bytes> blocks;
    for (std::size_t i = 0; i < kBlocks; ++i) {
        if (i % 3 == 0) {
            const auto contract = static_cast<std::uint32_t>(1000 + i);
            const double last_slot_principal = i % 2 ? 1.0 : 0.0;
            blocks.push_back(fixtures::encode_loan_block_at({
                {i % 23, LoanSlotFields{.contract_number = contract, .principal_initial = 50}},
                {23, LoanSlotFields{.contract_number = contract + 1, .principal_initial = last_slot_principal}},
            }));
        } else {
            blocks.push_back(fixtures::encode_loan_block({}));
        }
    }
    FixtureArchive archive;
    archive.write("woc", "BAZA.WOK", fixtures::encode_records(members));
    archive.write("woc", "IMPRUMUT.WOK", blocks);

    const LegacyDataset dataset = load_dataset(archive.path("woc"), archive.path("FIR"));
    ASSERT_EQ(dataset.members.size(), kMembers);
    auto file = open_record_file(archive.path("woc"), "IMPRUMUT.WOK", kLoansFile.record_size);
    ASSERT_TRUE(file);
    ContractIndex expected;
    for (const auto& member : dataset.members) {
        auto loans = read_member_loans(*file, member.record_index);
        if (!loans || loans->loans.empty()) continue;
        for (const auto& loan : loans->loans) expected[member.record_index].push_back(loan.contract_number);
    }
    EXPECT_EQ(expected.size(), 127u);  // every third block up to 378
    EXPECT_EQ(dataset.member_contracts, expected);
}

}  // namespace
}  // namespace veltora
