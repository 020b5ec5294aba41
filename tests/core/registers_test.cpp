/*
 * Pins down how accounts and guarantors are decoded from raw bytes, read from a file by index, and
 * linked to a member. The offset tests fill a buffer field by field and hand it straight to the
 * decoders, so a shifted field shows up without any file in play. The index test goes through a
 * written archive and the readers instead. The link tests build records in memory with guarantor()
 * and compare the returned names, order included.
 */
#include "parsers/registers.hpp"

#include <gtest/gtest.h>

#include "support/legacy_writers.hpp"

namespace veltora {
namespace {

using fixtures::Bytes;

// The layout is spelled out in numbers: a 14-byte code, the kind byte at 14, a 31-byte name at 15,
// then five 8-byte doubles starting at 46.
TEST(AccountRecordTest, FieldsAtTheirOffsets) {
    Bytes r(fixtures::kAccountSize);
    fixtures::put_text(r, 0, 14, "5311.01");
    fixtures::put_u8(r, 14, 'A');
    fixtures::put_text(r, 15, 31, "Casa în lei");
    fixtures::put_f64(r, 46, 100.5);
    fixtures::put_f64(r, 54, 20);
    // 0.125 is exact in binary, so this is a true tie between 3000.12 and 3000.13. Expecting
    // 3000.12 rules out rounding half away from zero.
    fixtures::put_f64(r, 62, 3000.125);
    fixtures::put_f64(r, 70, 2900);
    fixtures::put_f64(r, 78, -19.99);
    const AccountRecord a = decode_account(r, 4);
    EXPECT_EQ(a.code, "5311.01");
    EXPECT_EQ(a.kind, "A");
    EXPECT_EQ(a.name, "Casa în lei");
    EXPECT_EQ(a.opening_debit.to_string(), "100.50");
    EXPECT_EQ(a.opening_credit.to_string(), "20.00");
    EXPECT_EQ(a.turnover_debit.to_string(), "3000.12");
    EXPECT_EQ(a.turnover_credit.to_string(), "2900.00");
    EXPECT_EQ(a.closing_balance.to_string(), "-19.99");
    EXPECT_EQ(a.record_index, 4u);
}

TEST(AccountRecordTest, KindByteIsLatin1NotTheCodePage) {
    struct Case {
        std::uint8_t byte;
        const char* kind;
    };
    // The two code pages part on the high bytes: windows-1250 would turn 0xC3 into Ă and 0xAA into
    // Ş, while Latin-1 gives Ã and ª.
    const Case cases[] = {{0x41, "A"}, {0x50, "P"}, {0xC3, "\u00C3"}, {0xAA, "\u00AA"}, {0xFE, "\u00FE"}};
    for (const auto& c : cases) {
        EXPECT_EQ(decode_account(fixtures::encode_account({.code = "401", .kind = c.byte}), 0).kind, c.kind)
            << int(c.byte);
    }
}

TEST(GuarantorRecordTest, FieldsAtTheirOffsets) {
    Bytes r(fixtures::kGuarantorSize);
    fixtures::put_text(r, 0, 26, "IONESCU MARIA");
    fixtures::put_u32(r, 26, 2041);
    fixtures::put_u32(r, 30, 4090);
    fixtures::put_text(r, 52, 14, "Contabilă");
    fixtures::put_text(r, 66, 19, "Primăria Braşov");
    // The CNP is stored as a double. Thirteen digits stay below 2^53, so every digit survives the
    // conversion back to text.
    fixtures::put_f64(r, 267, 2850101123456.0);
    const GuarantorRecord g = decode_guarantor(r, 2);
    EXPECT_EQ(g.name, "IONESCU MARIA");
    EXPECT_EQ(g.contract_number, 2041u);
    EXPECT_EQ(g.member_ref, 4090u);
    EXPECT_EQ(g.occupation, "Contabilă");
    EXPECT_EQ(g.workplace, "Primăria Braşov");
    EXPECT_EQ(g.cnp, "2850101123456");
    EXPECT_EQ(g.record_index, 2u);
}

TEST(RegistersTest, ReadsByIndex) {
    fixtures::FixtureArchive archive;
    archive.write("woc", "CONTURI.WOK",
                  fixtures::encode_records(std::vector<fixtures::AccountFields>{{.code = "113"}, {.code = "5121"}}));
    archive.write("woc", "GIRANT.WOK",
                  fixtures::encode_records(std::vector<fixtures::GuarantorFields>{{.name = "ANA"}}));
    auto accounts = open_record_file(archive.path("woc"), "CONTURI.WOK", kAccountsFile.record_size);
    auto guarantors = open_record_file(archive.path("woc"), "GIRANT.WOK", kGuarantorsFile.record_size);
    ASSERT_TRUE(accounts && guarantors);
    auto second = read_account(*accounts, 1);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->code, "5121");
    EXPECT_EQ(second->record_index, 1u);
    // Index 2 is one past the last of two records; it must come back as an error, not as an empty
    // record.
    EXPECT_FALSE(read_account(*accounts, 2));
    auto first = read_guarantor(*guarantors, 0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->name, "ANA");
    auto past = read_guarantor(*guarantors, 1);
    ASSERT_FALSE(past);
    EXPECT_EQ(past.error().diagnostic(), "IndexOutOfBounds { requested: 1, total: 1 }");
}

GuarantorRecord guarantor(std::string name, std::uint32_t member_ref, std::string cnp) {
    GuarantorRecord g;
    g.name = std::move(name);
    g.member_ref = member_ref;
    g.cnp = std::move(cnp);
    return g;
}

std::vector<std::string> names_of(const std::vector<GuarantorRecord>& list) {
    std::vector<std::string> names;
    for (const auto& g : list) names.push_back(g.name);
    return names;
}

TEST(GuarantorsOfMemberTest, MatchesByCnpCardNumberOrMemberCode) {
    // One guarantor matches by each rule alone, and the last one has neither a CNP nor a
    // reference. The result keeps the order of the input list.
    const std::vector<GuarantorRecord> all = {
        guarantor("by cnp", 1, "1850101123456"), guarantor("by card", 4090, ""),
        guarantor("by code", 701, ""),           guarantor("other member", 5000, "2990101123456"),
        guarantor("empty cnp, ref 0", 0, ""),
    };
    MemberRecord member;
    member.cnp = "1850101123456";
    member.card_number = 4090;
    member.member_code = 701;
    EXPECT_EQ(names_of(guarantors_of_member(all, member)), (std::vector<std::string>{"by cnp", "by card", "by code"}));
}

// An empty CNP or a zero number identifies nobody: a member lacking them must not collect
// every guarantor that lacks them too.
TEST(GuarantorsOfMemberTest, EmptyCnpAndZeroNumbersLinkNobody) {
    const std::vector<GuarantorRecord> all = {
        guarantor("empty cnp", 9, ""),
        guarantor("ref 0", 0, "2990101123456"),
        guarantor("empty cnp and ref 0", 0, ""),
        guarantor("by card", 4090, ""),
    };
    struct Case {
        const char* name;
        std::string cnp;
        std::uint32_t card, code;
        std::vector<std::string> expected;
    };
    // A CNP of spaces counts as empty once trimmed. In the last case the guarantor without a CNP
    // is still found, because its reference 9 equals the member code.
    const Case cases[] = {
        {"no cnp, card only", "", 4090, 0, {"by card"}},
        {"blank cnp", "   ", 4090, 0, {"by card"}},
        {"nothing to match", "", 0, 0, {}},
        {"code 9 links by code", "", 0, 9, {"empty cnp"}},
    };
    for (const auto& c : cases) {
        MemberRecord member;
        member.cnp = c.cnp;
        member.card_number = c.card;
        member.member_code = c.code;
        EXPECT_EQ(names_of(guarantors_of_member(all, member)), c.expected) << c.name;
    }
}

TEST(GuarantorsOfMemberTest, CnpIsComparedAfterTrimmingTheMembersText) {
    // Reference 77 is given to neither of the member's numbers, so the CNP is what has to make the
    // link.
    const std::vector<GuarantorRecord> all = {guarantor("g", 77, "1850101123456")};
    MemberRecord member;
    member.cnp = " 1850101123456\t";
    EXPECT_EQ(guarantors_of_member(all, member).size(), 1u);
}

}  // namespace
}  // namespace veltora
