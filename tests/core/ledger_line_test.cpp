/*
 * Tests how a fixed-size journal record becomes a LedgerLine, and how an archive of such records
 * is opened and read by index. The first tests decode records built in memory, by raw offsets or
 * with the fixture encoder. The last ones write real files and go through open_archive, whose year
 * label ends up in the lines read from it.
 */
#include "parsers/ledger_line.hpp"

#include <gtest/gtest.h>

#include "support/legacy_writers.hpp"

namespace veltora {
namespace {

using fixtures::Bytes;

TEST(LedgerLineTest, FieldsAtTheirOffsets) {
    Bytes r(fixtures::kLedgerSize);
    // The literal is split in two because a hex escape takes in every hex digit after it: "\x01A"
    // would be read as one escape, 01A.
    fixtures::put_raw(r, 2,
                      "\x01"
                      "A-17\x01");
    fixtures::put_text(r, 14, 32, "POPESCU ION 4090  ");
    fixtures::put_text(r, 46, 14, " 5311.01");
    fixtures::put_text(r, 60, 14, "113.01.01");
    fixtures::put_f64(r, 74, 50.005);
    // The index and the year are not in the record but passed in; the byte offset is worked out
    // from the index, here 6 * 82 = 492.
    const LedgerLine line = decode_ledger_line(r, 6, "2021");
    EXPECT_EQ(line.document_number, "A-17");
    EXPECT_EQ(line.partner_text, "POPESCU ION 4090");
    EXPECT_EQ(line.debit_account, "5311.01");
    EXPECT_EQ(line.credit_account, "113.01.01");
    EXPECT_EQ(line.amount.to_string(), "50.00");  // 50.005 is held as 50.00499999...
    EXPECT_EQ(line.card_number, 4090u);
    EXPECT_EQ(line.partner_name, "POPESCU ION");
    EXPECT_EQ(line.cash_desk_label, "Casieria Centrală (5311.01)");
    EXPECT_EQ(line.archive_year, "2021");
    EXPECT_EQ(line.record_index, 6u);
    EXPECT_EQ(line.file_offset, 6u * 82);
}

// Fill bytes and blanks are stripped at the two ends only; a control byte between two digits stays
// in the number.
TEST(LedgerLineTest, DocumentNumberLosesControlFillAtBothEnds) {
    struct Case {
        std::string raw;
        const char* number;
    };
    const Case cases[] = {
        {"12 \x01\x01", "12"},
        {"\x01\x01 12", "12"},
        {"1\x01"
         "2",
         "1\x01"
         "2"},
        {"\x01\x01\x01", ""},
    };
    for (const auto& c : cases) {
        Bytes r(fixtures::kLedgerSize);
        fixtures::put_raw(r, 2, c.raw);
        EXPECT_EQ(decode_ledger_line(r, 0, "Curent").document_number, c.number);
    }
}

TEST(LedgerLineTest, PartnerNameAndCardNumber) {
    struct Case {
        const char* partner;
        std::optional<std::uint32_t> card;
        const char* name;
    };
    // The number at the end is parsed, and its value written out again is cut from the text.
    // "0042" parses as 42, so just "42" goes and "00" stays; "+12" loses "12" and keeps the plus.
    // 99999999999 is above 4294967295, the largest 32-bit value, so there is no card number and
    // the name stays whole.
    const Case cases[] = {
        {"POPESCU ION 4090", 4090, "POPESCU ION"},
        {"POPESCU 0042", 42, "POPESCU 00"},  // the canonical "42" is cut, leading zeros stay
        {"4090", 4090, ""},
        {"ION 4090X", std::nullopt, "ION 4090X"},
        {"ION 0", 0, "ION"},
        {"ION +12", 12, "ION +"},
        {"ION 00", 0, "ION 0"},
        {"ION 99999999999", std::nullopt, "ION 99999999999"},
        {"", std::nullopt, ""},
    };
    for (const auto& c : cases) {
        const LedgerLine line = decode_ledger_line(fixtures::encode_ledger_line({.partner_text = c.partner}), 0, "");
        EXPECT_EQ(line.card_number, c.card) << c.partner;
        EXPECT_EQ(line.partner_name, c.name) << c.partner;
    }
}

TEST(LedgerLineTest, ArchiveCarriesItsYearLabel) {
    fixtures::FixtureArchive archive;
    const auto path =
        archive.write("woc/2020/12", "ARHCONT.WOK",
                      fixtures::encode_records(std::vector<fixtures::LedgerFields>{
                          {.partner_text = "ANA 5", .debit_account = "5121", .credit_account = "2678.01", .amount = 10},
                          {.partner_text = "ION 6", .amount = 20}}));
    auto opened = open_archive(path, "2020");
    ASSERT_TRUE(opened) << opened.error().diagnostic();
    EXPECT_EQ(opened->file.record_count(), 2u);
    auto line = read_ledger_line(*opened, 0);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->archive_year, "2020");
    EXPECT_EQ(line->card_number, 5u);
    EXPECT_EQ(line->cash_desk_label, "Bancă (5121)");
    // Two records have the indexes 0 and 1, so 2 is the first one past the end; it gives an error
    // and not an empty line.
    auto past = read_ledger_line(*opened, 2);
    ASSERT_FALSE(past);
    EXPECT_EQ(past.error().diagnostic(), "IndexOutOfBounds { requested: 2, total: 2 }");
}

TEST(LedgerLineTest, OpenArchiveFailures) {
    fixtures::FixtureArchive archive;
    const auto dir = archive.path("woc");
    auto missing = open_archive(dir / "ARHCONT.WOK", "Curent");
    ASSERT_FALSE(missing);
    // as<T>() gives null when the error is of another kind, so this checks the kind of failure and
    // not its wording.
    EXPECT_NE(missing.error().as<FileNotFoundError>(), nullptr);

    // 83 bytes are one more than a record of 82, so the size is no whole number of records and
    // opening must fail before any line is read. The error must carry the path as given, lower
    // case included.
    const auto odd = archive.write("woc", "arhcont.wok", {Bytes(83)});
    auto bad_size = open_archive(odd, "Curent");
    ASSERT_FALSE(bad_size);
    const auto* size = bad_size.error().as<InvalidFileSizeError>();
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(size->expected_record_size, 82u);
    EXPECT_EQ(size->file, odd);
}

}  // namespace
}  // namespace veltora
