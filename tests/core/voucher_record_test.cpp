/*
 * Checks how the bytes of a voucher record become its texts, date, kind label and card number.
 * Most tests fill a few fields, encode them with the fixture writer and decode them again through
 * one helper, with a table row for each rule. One test places bytes at literal offsets instead,
 * and the last reads records back from a file on disk.
 */
#include "parsers/voucher_record.hpp"

#include <gtest/gtest.h>

#include "support/legacy_writers.hpp"

namespace veltora {
namespace {

using fixtures::Bytes;
using fixtures::DateTriple;
using fixtures::VoucherFields;

// Index 0 will do here, since the tables compare only values taken from the record's bytes.
VoucherRecord decoded(const VoucherFields& fields) { return decode_voucher(fixtures::encode_voucher(fields), 0); }

TEST(VoucherRecordTest, FieldsAtTheirOffsets) {
    // The offsets are written out, not taken from encode_voucher, so a layout mistake shared by
    // writer and decoder cannot cancel itself out.
    Bytes r(fixtures::kVoucherSize);
    fixtures::put_text(r, 2, 10, "  000123 ");
    fixtures::put_text(r, 12, 25, "POPESCU ION");
    fixtures::put_text(r, 37, 8, "4090");
    fixtures::put_text(r, 45, 20, "INC. COTIZATIE");
    fixtures::put_u8(r, 76, 2);
    fixtures::put_text(r, 105, 3, "Chi");
    fixtures::put_date(r, 111, {5, 7, 2021});
    fixtures::put_text(r, 123, 3, "AB");
    // The buffer holds one record, so index 3 does not select bytes in it; it only sets
    // record_index and the offset, 3 * 157 = 471.
    const VoucherRecord v = decode_voucher(r, 3);
    EXPECT_EQ(v.receipt_number, "000123");
    EXPECT_EQ(v.payer_name, "POPESCU ION");
    EXPECT_EQ(v.card_reference, "4090");
    EXPECT_EQ(v.operation_text, "INC. COTIZATIE");
    EXPECT_EQ(v.cashier, "AB");
    EXPECT_EQ(v.date_text, "05.07.2021");
    EXPECT_EQ(v.kind_label, "Chitanță Încasare");
    EXPECT_EQ(v.card_number, 4090u);
    EXPECT_EQ(v.desk_code, 2);
    EXPECT_EQ(v.record_index, 3u);
    EXPECT_EQ(v.file_offset, 3u * 157);
}

// The second triple steps in when the first has no day and month or its year is outside the
// window, and can borrow the first's year: {0, 0, 2019} with {5, 7, 1850} gives 05.07.2019. When
// the second is all zeros the first is kept, and then 2051 is still shown while 1989 gives "-".
TEST(VoucherRecordTest, DateWithFallbackToTheSecondTriple) {
    struct Case {
        const char* name;
        DateTriple first, second;
        const char* text;
    };
    const Case cases[] = {
        {"first preferred", {5, 7, 2021}, {9, 9, 2020}, "05.07.2021"},
        {"first zero, second used", {0, 0, 0}, {5, 7, 2021}, "05.07.2021"},
        {"second with first's year", {0, 0, 2019}, {5, 7, 1850}, "05.07.2019"},
        {"first year outside window", {1, 2, 2051}, {3, 4, 2022}, "03.04.2022"},
        {"both invalid", {0, 0, 0}, {0, 13, 2021}, "-"},
        {"first kept, year too early", {1, 2, 1989}, {0, 0, 0}, "-"},
        {"first kept, year after window", {1, 2, 2051}, {0, 0, 0}, "01.02.2051"},
        {"no calendar check", {31, 2, 2021}, {0, 0, 0}, "31.02.2021"},
        {"second day and month, no year anywhere", {0, 0, 0}, {5, 7, 0}, "-"},
    };
    for (const auto& c : cases) {
        // Designated initializers must follow the order of declaration, which is why second_date
        // comes before first_date.
        EXPECT_EQ(decoded({.second_date = c.second, .first_date = c.first}).date_text, c.text) << c.name;
    }
}

// The first two rows each match two rules that disagree, so swapping the rules changes their
// label. The code "NC" decides nothing by itself and leaves the choice to the operation text.
TEST(VoucherRecordTest, KindRulesInOrder) {
    struct Case {
        const char* document_code;
        const char* operation_text;
        const char* kind;
    };
    const Case cases[] = {
        {"Chi", "PL. AJUTOR", "Chitanță Încasare"},   // rule 1 first
        {"PLX", "INC. RATA", "Dispoziție de Plată"},  // rule 3 before rule 4
        {"NC", "PL. SALARII", "Dispoziție de Plată"},
        {"NC", "INC. COTIZ", "Chitanță Încasare"},
        {"chi", "inc. cotiz", "Voucher / Notă Contabilă"},  // case-sensitive
        {"NC", "PL SALARII", "Voucher / Notă Contabilă"},   // "PL." needs the full stop
        {"", "", "Voucher / Notă Contabilă"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(decoded({.operation_text = c.operation_text, .document_code = c.document_code}).kind_label, c.kind)
            << c.document_code << " / " << c.operation_text;
    }
}

// The reference is split at white space and its first piece that is a whole number wins, so "F 12
// 7" gives 12. "F-12" is a single piece and fails, which sends the search on to the payer name.
TEST(VoucherRecordTest, CardNumberFromReferenceOrPayerName) {
    struct Case {
        const char* card_reference;
        const char* payer_name;
        std::optional<std::uint32_t> card;
    };
    const Case cases[] = {
        {"F 12 7", "ION 99", 12},
        {"", "ION 77", 77},
        {"F-12", "ION POP", std::nullopt},
        {"X", "77 ION", std::nullopt},  // only the payer name's last piece is tried
        {"+0042", "", 42},
        {"", "ION 4294967295", 4294967295u},  // the reference field holds 8 bytes only
        {"99999999", "ION 4294967296", 99999999},
        {"", "ION 4294967296", std::nullopt},  // above 32 bits
        {"-5", "ION +", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(decoded({.payer_name = c.payer_name, .card_reference = c.card_reference}).card_number, c.card)
            << c.card_reference << " / " << c.payer_name;
    }
}

// One leading plus is accepted, then only ASCII digits up to the end. Spaces are not skipped, so a
// caller has to split or trim first. Empty braces in the table mean no value.
TEST(VoucherRecordTest, ParseU32) {
    struct Case {
        const char* text;
        std::optional<std::uint32_t> value;
    };
    const Case cases[] = {
        {"0", 0u},
        {"4090", 4090u},
        {"+7", 7u},
        {"007", 7u},
        {"", {}},
        {"+", {}},
        {"++7", {}},
        {"-7", {}},
        {"7a", {}},
        {" 7", {}},
        {"4294967295", 4294967295u},
        {"4294967296", {}},
        {"٣", {}},  // a non-ASCII digit
    };
    for (const auto& c : cases) EXPECT_EQ(parse_u32(c.text), c.value) << c.text;
}

TEST(VoucherRecordTest, ReadsByIndex) {
    fixtures::FixtureArchive archive;
    archive.write(
        "woc", "ACTE.WOK",
        fixtures::encode_records(std::vector<VoucherFields>{{.receipt_number = "1"}, {.receipt_number = "2"}}));
    auto file = open_record_file(archive.path("woc"), "ACTE.WOK", kVouchersFile.record_size);
    ASSERT_TRUE(file);
    auto v = read_voucher(*file, 1);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->receipt_number, "2");
    EXPECT_EQ(v->file_offset, 157u);
    // Two records make indexes 0 and 1 valid; index 2 is one past the end and must give an error,
    // not a record.
    EXPECT_FALSE(read_voucher(*file, 2));
}

}  // namespace
}  // namespace veltora
