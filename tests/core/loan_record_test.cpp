/*
 * Checks the decoding of 128-byte loan slots, first from bytes in memory and then from a file with
 * one block of 24 slots, 3072 bytes, per member. decode_loan_slot turns a slot into a loan or into
 * nothing when it is unused. read_member_loans gathers the used slots of one block, and
 * read_loan_at decodes whatever slot starts at a byte offset. The file tests run on an archive
 * that SetUp writes and opens afresh for each of them.
 */
#include "parsers/loan_record.hpp"

#include <gtest/gtest.h>

#include "support/legacy_writers.hpp"

namespace veltora {
namespace {

using fixtures::Bytes;
using fixtures::DateTriple;
using fixtures::encode_loan_block;
using fixtures::encode_loan_block_at;
using fixtures::encode_loan_slot;
using fixtures::FixtureArchive;
using fixtures::put_date;
using fixtures::put_f64;
using fixtures::put_u32;
using fixtures::put_u8;

TEST(LoanRecordTest, SlotInUseByRoundedInitialPrincipal) {
    struct Case {
        double principal_initial;
        bool used;
    };
    // The rounded amount must be above zero, not merely different from it: 0.006 becomes 0.01 and
    // counts, while -500 does not.
    const Case cases[] = {
        {0.004, false}, {0.005, false},  // rounds half to even to 0.00
        {0.006, true},  {0.015, true},  {-500, false}, {0, false}, {1000, true},
    };
    for (const auto& c : cases) {
        const auto slot = encode_loan_slot(
            {.contract_number = 17, .start_date = {1, 2, 2021}, .principal_initial = c.principal_initial});
        EXPECT_EQ(decode_loan_slot(slot, 0, 0).has_value(), c.used) << c.principal_initial;
    }
    // A zero contract number does not make a slot empty.
    EXPECT_TRUE(decode_loan_slot(encode_loan_slot({.contract_number = 0, .principal_initial = 10}), 0, 0));
}

// Fields at their slot offsets, written by hand so the layout is under test.
TEST(LoanRecordTest, FieldsAtTheirOffsets) {
    // Contract number, date and count take bytes 8 to 16, so the amounts start at the odd offset
    // 17 and follow each other in steps of eight up to 49. The balance comes before the initial
    // principal. The amounts all differ, so two swapped fields cannot pass.
    Bytes s(kLoanSlotSize);
    put_u32(s, 8, 2041);
    put_date(s, 12, {15, 7, 2021});
    put_u8(s, 16, 36);
    put_f64(s, 17, 6000);
    put_f64(s, 25, 9000);
    put_f64(s, 33, 3000);
    put_f64(s, 41, 1500.5);
    put_f64(s, 49, 700.25);
    put_f64(s, 81, 291.68);
    put_date(s, 109, {15, 7, 2024});

    // Slot number and file offset are handed in, not found in the bytes, and come back in the
    // loan: 3072 + 5 * 128 = 3712.
    const auto loan = decode_loan_slot(s, 5, 3072 + 5 * 128);
    ASSERT_TRUE(loan);
    EXPECT_EQ(loan->contract_number, 2041u);
    EXPECT_EQ(loan->start_date, (LegacyDate{2021, 7, 15}));
    EXPECT_EQ(loan->installment_count, 36);
    EXPECT_EQ(loan->principal_balance.to_string(), "6000.00");
    EXPECT_EQ(loan->principal_initial.to_string(), "9000.00");
    EXPECT_EQ(loan->principal_repaid.to_string(), "3000.00");
    EXPECT_EQ(loan->interest_total.to_string(), "1500.50");
    EXPECT_EQ(loan->interest_paid.to_string(), "700.25");
    EXPECT_EQ(loan->monthly_installment.to_string(), "291.68");
    EXPECT_EQ(loan->end_date, (LegacyDate{2024, 7, 15}));
    EXPECT_EQ(loan->slot_index, 5u);
    EXPECT_EQ(loan->file_offset, 3072u + 640);
}

TEST(LoanRecordTest, DateWindows) {
    struct Case {
        DateTriple date;
        bool start_present;
        bool end_present;
    };
    const Case cases[] = {
        {{30, 2, 2021}, false, false},  {{15, 7, 2031}, false, true},  // start window ends 2030, end window 2035
        {{31, 12, 2035}, false, true},  {{1, 1, 2036}, false, false}, {{1, 1, 1990}, true, true},
        {{31, 12, 1989}, false, false}, {{29, 2, 2024}, true, true},
    };
    for (const auto& c : cases) {
        // One date goes into both fields, so a single row shows the two windows apart. The
        // principal of 1 keeps the slot in use: a date that is impossible or out of its window is
        // left empty and does not discard the loan.
        const auto loan = decode_loan_slot(
            encode_loan_slot({.start_date = c.date, .principal_initial = 1, .end_date = c.date}), 0, 0);
        ASSERT_TRUE(loan);
        EXPECT_EQ(loan->start_date.has_value(), c.start_present)
            << int(c.date.day) << "." << int(c.date.month) << "." << c.date.year;
        EXPECT_EQ(loan->end_date.has_value(), c.end_present)
            << int(c.date.day) << "." << int(c.date.month) << "." << c.date.year;
    }
}

class LoanFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Block 0 has no used slot. Block 1 has loans in slots 0, 1 and 23, and an entry in slot 7
        // that counts as unused because its principal is 0.
        archive_.write(
            "woc", "IMPRUMUT.WOK",
            {encode_loan_block({}), encode_loan_block_at({{0, {.contract_number = 10, .principal_initial = 100}},
                                                          {1, {.contract_number = 11, .principal_initial = 200}},
                                                          {7, {.contract_number = 0, .principal_initial = 0}},
                                                          {23, {.contract_number = 12, .principal_initial = 300}}})});
        auto file = open_record_file(archive_.path("woc"), "IMPRUMUT.WOK", kLoansFile.record_size);
        // A fatal failure here keeps the test body from running, so the tests may dereference
        // file_ without a check.
        ASSERT_TRUE(file) << file.error().diagnostic();
        file_.emplace(std::move(*file));
    }
    // Members are destroyed in reverse order, so the open file goes before the archive it lies in.
    // Keep the archive first.
    FixtureArchive archive_;
    std::optional<RecordFile> file_;
};

TEST_F(LoanFileTest, MemberBlockListsUsedSlotsInOrder) {
    // A member without loans is a success with an empty list, not an error.
    auto empty = read_member_loans(*file_, 0);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->loans.empty());

    auto loans = read_member_loans(*file_, 1);
    ASSERT_TRUE(loans);
    EXPECT_EQ(loans->member_index, 1u);
    EXPECT_EQ(loans->block_offset, 3072u);
    ASSERT_EQ(loans->loans.size(), 3u);
    EXPECT_EQ(loans->loans[0].contract_number, 10u);
    EXPECT_EQ(loans->loans[1].slot_index, 1u);
    EXPECT_EQ(loans->loans[1].file_offset, 3072u + 128);
    // The third loan sits in slot 23: a loan's place in the list is not its slot number once
    // unused slots are skipped.
    EXPECT_EQ(loans->loans[2].slot_index, 23u);
    EXPECT_EQ(loans->loans[2].file_offset, 3072u + 23 * 128);

    auto past = read_member_loans(*file_, 2);
    ASSERT_FALSE(past);
    EXPECT_EQ(past.error().diagnostic(), "IndexOutOfBounds { requested: 2, total: 2 }");
}

TEST_F(LoanFileTest, LoanAtAByteOffset) {
    const std::uint64_t length = 2 * 3072;
    struct Case {
        std::uint64_t offset;
        bool loan;
        std::uint64_t slot_index;
    };
    const Case cases[] = {
        {3072, true, 0},           // member 1, slot 0
        {3200, true, 1},           // 3200 mod 3072 = 128
        {length - 128, true, 23},  // last slot of the file
        {0, false, 0},             // empty slot: no loan, no error
        {3100, false, 0},          // not a slot boundary: the 128 bytes at 3100 are decoded
    };
    for (const auto& c : cases) {
        auto loan = read_loan_at(*file_, c.offset);
        // The result has two layers. The outer one says whether the bytes could be read, the inner
        // one whether they hold a loan in use.
        ASSERT_TRUE(loan) << c.offset << ": " << loan.error().diagnostic();
        ASSERT_EQ(loan->has_value(), c.loan) << c.offset;
        if (c.loan) {
            EXPECT_EQ((*loan)->slot_index, c.slot_index);
            EXPECT_EQ((*loan)->file_offset, c.offset);
        }
    }
}

TEST_F(LoanFileTest, OffsetPastTheEndIsACorruptedRecord) {
    const std::uint64_t length = 2 * 3072;
    // The last readable start is length - 128; one byte later only 127 bytes remain. The final
    // value is close to the 64-bit maximum: adding 128 to it wraps round to 117, so a bounds check
    // written as offset + 128 <= length would let it through.
    for (std::uint64_t offset : {length - 127, length, length + 5000, ~std::uint64_t{0} - 10}) {
        auto loan = read_loan_at(*file_, offset);
        ASSERT_FALSE(loan) << offset;
        const auto* corrupted = loan.error().as<CorruptedRecordError>();
        ASSERT_NE(corrupted, nullptr) << loan.error().diagnostic();
        EXPECT_EQ(corrupted->offset, offset);
        EXPECT_EQ(corrupted->file, archive_.path("woc") / "IMPRUMUT.WOK");
        EXPECT_EQ(corrupted->reason, "Offset dincolo de sfârșitul fișierului");
    }
}

TEST(LoanRecordTest, DecodesTheBytesAtAnUnalignedOffset) {
    // Slot bytes placed 28 bytes into member 1's block: only an unaligned read finds the loan.
    Bytes block(kLoansFile.record_size);
    const Bytes slot = encode_loan_slot({.contract_number = 99, .principal_initial = 50});
    // The copy covers bytes 28 to 155 of the block and so straddles slots 0 and 1. In the file it
    // starts at 3072 + 28 = 3100.
    std::copy(slot.begin(), slot.end(), block.begin() + 28);
    FixtureArchive archive;
    archive.write("woc", "IMPRUMUT.WOK", {Bytes(kLoansFile.record_size), block});
    auto file = open_record_file(archive.path("woc"), "IMPRUMUT.WOK", kLoansFile.record_size);
    ASSERT_TRUE(file);
    auto loan = read_loan_at(*file, 3100);
    ASSERT_TRUE(loan);
    ASSERT_TRUE(loan->has_value());
    EXPECT_EQ((*loan)->contract_number, 99u);
    // The slot number is the offset within the block divided by 128 and rounded down, here 28 /
    // 128 = 0, while file_offset keeps the exact position asked for.
    EXPECT_EQ((*loan)->slot_index, 0u);
    EXPECT_EQ((*loan)->file_offset, 3100u);
}

}  // namespace
}  // namespace veltora
