/*
 * Checks how a member is decoded from one fixed-size record and how a record is fetched by index
 * from a member file. The decoding tests fill a byte buffer and hand it to decode_member with a
 * record index, from which the file offset follows as index times 2048. The last test goes the
 * longer way: it writes encoded members to a file, opens it with the member record size and reads
 * through read_member, including one index past the end.
 */
#include "parsers/member_record.hpp"

#include <gtest/gtest.h>

#include "support/legacy_writers.hpp"

namespace veltora {
namespace {

using namespace fixtures;

TEST(MemberRecordTest, ZeroRecordDecodesToAnEmptyMember) {
    const Bytes zeros(kMemberSize);
    const MemberRecord m = decode_member(zeros, 3);
    EXPECT_EQ(m.name, "");
    EXPECT_EQ(m.card_number, 0u);
    EXPECT_EQ(m.member_code, 0u);
    EXPECT_EQ(m.cnp, "");
    EXPECT_TRUE(m.fund_balance.is_zero());
    EXPECT_EQ(m.loan_slot_offset, 0);  // not negative: a loan is looked for at offset 0
    EXPECT_EQ(m.record_index, 3u);
    EXPECT_EQ(m.file_offset, 3u * 2048);
}

// Fields written at their byte offsets, so the layout itself is under test.
TEST(MemberRecordTest, FieldsAtTheirOffsets) {
    Bytes r(kMemberSize);
    // The literal is cut after \xDE because a hex escape takes every hex digit that follows it,
    // and E, F and A would be swallowed. The byte 0xDE comes back as Ţ, while neither the leading
    // 0x01 nor the trailing spaces reach the name.
    put_raw(r, 0,
            "\x01POPESCU \xDE"
            "EFAN   ");
    put_text(r, 26, 26, "ZOE");
    put_u32(r, 52, 701);
    put_u32(r, 56, 4090);
    put_f64(r, 193, 1234.5);
    put_f64(r, 249, 10000);
    put_f64(r, 257, 7500.255);
    put_f64(r, 265, 1200);
    put_f64(r, 273, 300.125);
    // From here to the field at 601 the fields lie back to back: 441 + 24 = 465, 465 + 7 = 472,
    // 472 + 68 = 540. A wrong width in the decoder would therefore read into the neighbouring
    // field.
    put_text(r, 441, 24, "Inginer");
    put_text(r, 465, 7, "S12");
    put_text(r, 472, 68, "Str. Lungă 5");
    put_text(r, 540, 3, "BV");
    put_u32(r, 543, 123456);
    put_text(r, 547, 21, "SPCLEP Braşov");
    put_text(r, 568, 11, "12.03.2015");
    put_text(r, 579, 22, "Braşov");
    put_text(r, 601, 13, "BV");
    put_f64(r, 625, 1850101123456.0);
    put_text(r, 676, 31, "Uzina Tractorul");
    put_f64(r, 841, 900);
    put_i32(r, 908, 3200);
    put_f64(r, 1001, 50);

    const MemberRecord m = decode_member(r, 0);
    EXPECT_EQ(m.name, "POPESCU ŢEFAN");
    EXPECT_EQ(m.secondary_name, "ZOE");
    EXPECT_EQ(m.member_code, 701u);
    EXPECT_EQ(m.card_number, 4090u);
    EXPECT_EQ(m.fund_balance.to_string(), "1234.50");
    EXPECT_EQ(m.loan_approved.to_string(), "10000.00");
    EXPECT_EQ(m.loan_principal_balance.to_string(), "7500.26");
    EXPECT_EQ(m.loan_interest_total.to_string(), "1200.00");
    // 300.125 is exact in binary, so it is a true tie and goes to the even digit, 300.12; rounding
    // half up would give 300.13.
    EXPECT_EQ(m.loan_interest_unpaid.to_string(), "300.12");
    EXPECT_EQ(m.occupation, "Inginer");
    EXPECT_EQ(m.salary_section_code, "S12");
    EXPECT_EQ(m.address_street, "Str. Lungă 5");
    EXPECT_EQ(m.id_series, "BV");
    EXPECT_EQ(m.id_number, 123456u);
    EXPECT_EQ(m.id_issued_by, "SPCLEP Braşov");
    EXPECT_EQ(m.id_issued_on, "12.03.2015");
    EXPECT_EQ(m.address_town, "Braşov");
    EXPECT_EQ(m.address_county, "BV");
    EXPECT_EQ(m.cnp, "1850101123456");
    EXPECT_EQ(m.employer, "Uzina Tractorul");
    EXPECT_EQ(m.fund_opening_balance.to_string(), "900.00");
    EXPECT_EQ(m.loan_slot_offset, 3200);
    EXPECT_EQ(m.monthly_contribution.to_string(), "50.00");
}

TEST(MemberRecordTest, NoLoanSlotAndOutOfRangeCnp) {
    // The raw number has twelve digits, one short of a CNP's thirteen, so the text stays empty
    // instead of being padded.
    const MemberRecord none = decode_member(encode_member({.cnp_raw = 999'999'999'999.0, .loan_slot_offset = -1}), 0);
    EXPECT_EQ(none.loan_slot_offset, -1);
    EXPECT_EQ(none.cnp, "");
}

TEST(MemberRecordTest, ReadsEveryIndexAndStopsAtTheCount) {
    FixtureArchive archive;
    archive.write("woc", "BAZA.WOK",
                  encode_records(
                      std::vector<MemberFields>{{.name = "ION", .card_number = 1}, {.name = "ANA", .card_number = 2}}));
    auto file = open_record_file(archive.path("woc"), "BAZA.WOK", kMembersFile.record_size);
    ASSERT_TRUE(file) << file.error().diagnostic();
    auto last = read_member(*file, 1);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->name, "ANA");
    EXPECT_EQ(last->card_number, 2u);
    EXPECT_EQ(last->file_offset, 2048u);
    auto past = read_member(*file, 2);
    ASSERT_FALSE(past);
    EXPECT_EQ(past.error().diagnostic(), "IndexOutOfBounds { requested: 2, total: 2 }");
}

}  // namespace
}  // namespace veltora
