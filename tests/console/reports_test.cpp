// Console reports against a small archive written field by field. Expected texts are written out
// from the documented layouts: column widths and alignments, cut rules, two-decimal amounts.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "console/console_archive.hpp"
#include "console/standard_reports.hpp"
#include "main/reports/account_sheet.hpp"
#include "main/reports/chart_of_accounts.hpp"
#include "main/reports/file_summary.hpp"
#include "main/reports/member_card.hpp"
#include "main/reports/member_list.hpp"
#include "main/reports/member_search.hpp"
#include "main/reports/receipt_search.hpp"
#include "main/reports/skipped_warnings.hpp"
#include "main/reports/table.hpp"
#include "support/hostile_file.hpp"

namespace veltora::console {
namespace {

namespace fs = std::filesystem;
namespace fx = veltora::fixtures;
using namespace console_test;

// ---- Table layout ------------------------------------------------------------------------------

TEST(TableLayoutTest, PadsByCharactersNotBytes) {
    // The width is a count of characters, so padding is width minus the character count, and
    // nothing is added once that reaches zero. Diacritics take two bytes in UTF-8, which is where
    // a byte count would go wrong.
    struct Case {
        std::string_view text;
        std::size_t width;
        Align align;
        std::string_view expected;
    };
    // The first row needs two trailing spaces because 12 - 10 = 2; counting its 12 bytes would add
    // none and shift the following columns. "Împr." is 5 characters in 6 bytes, so right alignment
    // in 8 puts three spaces in front, not two. Text wider than its column comes back whole: pad
    // never shortens, that is left to cut.
    const Case cases[] = {
        {"ŞTEFĂNESCU", 12, Align::Left, "ŞTEFĂNESCU  "},  // 10 characters, 12 bytes
        {"Împr.", 8, Align::Right, "   Împr."},
        {"abc", 3, Align::Left, "abc"},
        {"longer than the column", 6, Align::Left, "longer than the column"},  // pushes the line
        {"", 3, Align::Right, "   "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pad(c.text, c.width, c.align), c.expected) << c.text;
    }
}

// The three dots count towards the limit, so a text that is too long keeps its first n - 3
// characters and the result is exactly n wide, which lets it fill a column without pushing the
// line.
TEST(TableLayoutTest, CutsToCharacters) {
    struct Case {
        std::string_view text;
        std::size_t n;
        std::string_view expected;
    };
    // The rows sit on both sides of the limit. 25 characters at a limit of 25 stay as they are,
    // while 29 become 22 plus the dots. The two "Ă" rows prove that characters are compared: 15 of
    // them are 30 bytes and must not be cut at 15, and 16 of them keep 12 whole letters, never
    // half of a two-byte one.
    const Case cases[] = {
        {"POPESCU-GHEORGHE IONESCU VASI", 25, "POPESCU-GHEORGHE IONES..."},   // 29 characters
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ1234", 25, "ABCDEFGHIJKLMNOPQRSTUV..."},  // 30: first 22 and "..."
        {"GHEORGHIU-DEJ ALEXANDRINA", 25, "GHEORGHIU-DEJ ALEXANDRINA"},       // exactly 25: unchanged
        {"ĂĂĂĂĂĂĂĂĂĂĂĂĂĂĂĂ", 15, "ĂĂĂĂĂĂĂĂĂĂĂĂ..."},                          // 16 characters, 32 bytes
        {"ĂĂĂĂĂĂĂĂĂĂĂĂĂĂĂ", 15, "ĂĂĂĂĂĂĂĂĂĂĂĂĂĂĂ"},                           // 15 characters, 30 bytes
        {"", 15, ""},
    };
    for (const Case& c : cases) {
        const std::string cut_text = cut(c.text, c.n);
        EXPECT_EQ(cut_text, c.expected) << c.text;
    }
}

TEST(TableLayoutTest, AmountColumnIsRightAlignedWithTwoDecimals) {
    // The missing second decimal is filled in and the sign kept, and the cell carries its own
    // right alignment, so a caller building a row does not have to state it.
    const Cell negative = amount_cell(Amount::parse("-12.5"));
    EXPECT_EQ(negative.text, "-12.50");
    EXPECT_EQ(negative.align, Align::Right);
    // Columns are joined by " | " and the rule by "-+-", so the first column of 6 gives 7 dashes
    // before the plus and the amount column of 12 gives 13 after it. "1234.50" is 7 characters and
    // gets 5 spaces of padding.
    const Column columns[] = {{"Nume", 6}, {"Sumă", kAmountWidth, Align::Right}};
    std::ostringstream out;
    write_table_header(out, columns);
    write_table_row(out, columns, {{"Ăla"}, amount_cell(Amount::parse("1234.5"))});
    EXPECT_EQ(out.str(),
              "Nume   |         Sumă\n"
              "-------+-------------\n"
              "Ăla    |      1234.50\n");
}

// ---- Reports ---------------------------------------------------------------------------------

class ReportsTest : public ::testing::Test {
protected:
    // The constructor body runs after the member initialisers, so the paths below are already set
    // when the archive is filled. GoogleTest builds a new fixture for each test, so a test may
    // overwrite or delete files without affecting the others.
    ReportsTest() { write_standard_archive(archive); }

    // The receipts folder travels only inside config, while the WOK folder is set both in config
    // and as the state's own woc_dir. Taking both as parameters lets a test point the summary at
    // empty or absent folders.
    ConsoleState state_for(const fs::path& woc_dir, const fs::path& fir_dir) const {
        ConsoleState state;
        state.config = {woc_dir, fir_dir};
        state.config_path = archive.root() / "config.ini";
        state.woc_dir = woc_dir;
        return state;
    }

    // Diagnostics print paths between double quotes, so expected texts are built with this helper.
    // It adds the quotes and escapes nothing.
    std::string quoted(const fs::path& path) const { return "\"" + path.string() + "\""; }

    // Must stay declared before woc and fir: members are initialised in declaration order, and
    // both paths are computed from archive.
    fx::FixtureArchive archive;
    fs::path woc = archive.path(kWocRelative);
    fs::path fir = archive.path(kFirRelative);
    // Shared by the calls within one test. Where a test makes two failing calls, one check for an
    // empty text at the end covers both.
    std::ostringstream out;
};

TEST_F(ReportsTest, MemberListFirstPage) {
    ASSERT_TRUE(print_member_list(out, woc, 0, 15));
    EXPECT_EQ(out.str(), std::string_view(kMemberListWhole));
}

TEST_F(ReportsTest, MemberListMiddlePage) {
    // The arguments after the folder are the offset and the page size, so this asks for two rows
    // after skipping the first member.
    ASSERT_TRUE(print_member_list(out, woc, 1, 2));
    EXPECT_EQ(out.str(), std::string_view(kMemberListFromOneTwoRows));
}

TEST_F(ReportsTest, MemberListOffsetPastTheEndPrintsNoRows) {
    ASSERT_TRUE(print_member_list(out, woc, 100, 15));
    EXPECT_EQ(out.str(), std::string_view(kMemberListPastTheEnd));
}

TEST_F(ReportsTest, MemberListLargestOffsetDoesNotWrap) {
    // The offset is 2^64 - 1, the largest 64-bit value. The title shows the first row as offset +
    // 1, which is 2^64 and no longer fits in 64 bits; a plain addition would wrap and print 0. The
    // end of the range stays capped at the 4 members that exist.
    ASSERT_TRUE(print_member_list(out, woc, 18446744073709551615ULL, 15));
    EXPECT_NE(out.str().find("(Afișați 18446744073709551616-4 din 4)"), std::string::npos) << out.str();
}

TEST_F(ReportsTest, MemberListFailsOnMissingOrMisSizedRegister) {
    const fs::path empty = archive.path("empty");
    auto missing = print_member_list(out, empty, 0, 15);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().diagnostic(), "FileNotFound(" + quoted(empty / "BAZA.WOK") + ")");

    const fs::path odd = archive.path("odd");
    // 4097 is two records of 2048 bytes plus one byte. A register whose size is not a whole number
    // of records is refused outright, rather than read up to the last complete one.
    fx::write_bytes(odd / "BAZA.WOK", std::vector<std::byte>(4097));
    auto mis_sized = print_member_list(out, odd, 0, 15);
    ASSERT_FALSE(mis_sized);
    EXPECT_EQ(mis_sized.error().diagnostic(),
              "InvalidFileSize { file: " + quoted(odd / "BAZA.WOK") + ", size: 4097, expected_record_size: 2048 }");
    EXPECT_EQ(out.str(), "");
}

TEST_F(ReportsTest, FileSummaryOfACompleteDirectory) {
    ASSERT_TRUE(print_file_summary(out, state_for(woc, fir)));
    EXPECT_EQ(out.str(), std::string_view(kFileSummary));
}

TEST_F(ReportsTest, FileSummaryReportsWhatIsMissing) {
    const fs::path empty_woc = archive.path("bare/woc");
    const fs::path empty_fir = archive.path("bare/FIR");
    // Built from root() and created nowhere in this test, because the second case needs the folder
    // itself to be absent. The first case needs a folder that exists but holds no chitanta.xml,
    // and the two situations print different lines.
    const fs::path no_fir = archive.root() / "nowhere" / "FIR";
    struct Case {
        fs::path fir_dir;
        std::string fir_line;
    };
    const Case cases[] = {
        {empty_fir, "  [-] FIR/chitanta  : Lipsă chitanta.xml în " + empty_fir.string()},
        {no_fir, "  [-] Director FIR  : Directorul configurat nu există: " + no_fir.string()},
    };
    // Absent files are a normal result for the summary: the call succeeds and marks each with [-].
    // Of the four WOK lines, only the one for BAZA.WOK names the folder.
    for (const Case& c : cases) {
        std::ostringstream summary;
        ASSERT_TRUE(print_file_summary(summary, state_for(empty_woc, c.fir_dir)));
        EXPECT_EQ(summary.str(),
                  "\n--- SUMAR FIȘIERE MOȘTENITE ---\n"
                  "  [-] BAZA.WOK      : Lipsă în " +
                      empty_woc.string() +
                      "\n"
                      "  [-] IMPRUMUT.WOK  : Lipsă\n"
                      "  [-] CONTURI.WOK   : Lipsă\n"
                      "  [-] GIRANT.WOK    : Lipsă\n" +
                      c.fir_line + "\n-------------------------------\n\n");
    }
}

TEST_F(ReportsTest, FileSummaryStopsAtAMisSizedFile) {
    // 3000 bytes is less than one loan record of 3072. Unlike an absent file, which only gets a
    // [-] line, a wrong size ends the report with an error.
    fx::write_bytes(woc / "IMPRUMUT.WOK", std::vector<std::byte>(3000));
    auto result = print_file_summary(out, state_for(woc, fir));
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().diagnostic(),
              "InvalidFileSize { file: " + quoted(woc / "IMPRUMUT.WOK") + ", size: 3000, expected_record_size: 3072 }");
    // Lines are written as the files are checked, so the heading and the BAZA.WOK line are already
    // out when the error comes back, and the closing rule is not. A caller has to expect partial
    // text together with the error.
    EXPECT_EQ(out.str(), "\n--- SUMAR FIȘIERE MOȘTENITE ---\n  [✓] BAZA.WOK      : 4 membri înregistrați\n");
}

TEST_F(ReportsTest, ChartOfAccounts) {
    ASSERT_TRUE(print_chart_of_accounts(out, woc));
    EXPECT_EQ(out.str(), std::string_view(kChartOfAccounts));
}

TEST_F(ReportsTest, ChartOfAccountsFailsBeforePrintingAnything) {
    // One record of 92 bytes plus one byte. The file is then removed to reach the second failure,
    // so this order matters: the size check needs the file to exist.
    fx::write_bytes(woc / "CONTURI.WOK", std::vector<std::byte>(93));
    auto result = print_chart_of_accounts(out, woc);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().diagnostic(),
              "InvalidFileSize { file: " + quoted(woc / "CONTURI.WOK") + ", size: 93, expected_record_size: 92 }");
    fs::remove(woc / "CONTURI.WOK");
    auto missing = print_chart_of_accounts(out, woc);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().diagnostic(), "FileNotFound(" + quoted(woc / "CONTURI.WOK") + ")");
    EXPECT_EQ(out.str(), "");
}

TEST_F(ReportsTest, MemberSearch) {
    struct Case {
        std::string_view text;
        std::string_view expected;
    };
    // Matching ignores letter case, including diacritics, and surrounding spaces: " ştef " finds
    // "ŞTEFĂNESCU ANA". The Index column is not a row count within the results, since VASILESCU is
    // the only match of its search and still shows 2. The last column is 15 wide, as its 16 dashes
    // show, so its 18-character heading runs past the rule.
    const Case cases[] = {
        {"pop",  // lower-case fragment of a name
         kMemberSearchPop},
        {" ştef ",  // the title keeps the text as given
         "\n"
         "=== REZULTATE CĂUTARE PENTRU ' ştef ' (Găsiți: 1) ===\n"
         "Index  | Nume și Prenume           | CNP           | Fond Social  | Sold Împr.   | Secție / Angajator\n"
         "-------+---------------------------+---------------+--------------+--------------+----------------\n"
         "1      | ŞTEFĂNESCU ANA            | 2900215400123 |       320.00 |         0.00 | PRIMĂRIA       \n"
         "\n"},
        {"   ",  // only spaces: every member
         kMemberSearchEveryMember},
        {"1700512",  // part of a CNP
         "\n"
         "=== REZULTATE CĂUTARE PENTRU '1700512' (Găsiți: 1) ===\n"
         "Index  | Nume și Prenume           | CNP           | Fond Social  | Sold Împr.   | Secție / Angajator\n"
         "-------+---------------------------+---------------+--------------+--------------+----------------\n"
         "2      | VASILESCU-DUMITRESCU M... | 1700512080011 |       -15.25 |         0.00 | CFR            \n"
         "\n"},
        {"zzz",  // no match: no table, no closing empty line
         kMemberSearchNothing},
    };
    // A new stream for each case keeps the text of one search out of the next comparison.
    for (const Case& c : cases) {
        std::ostringstream report;
        ASSERT_TRUE(print_member_search(report, woc, c.text)) << c.text;
        EXPECT_EQ(report.str(), c.expected) << c.text;
    }
}

TEST_F(ReportsTest, MemberSearchFailsWithoutRegister) {
    const fs::path empty = archive.path("empty");
    auto result = print_member_search(out, empty, "pop");
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().diagnostic(), "FileNotFound(" + quoted(empty / "BAZA.WOK") + ")");
    EXPECT_EQ(out.str(), "");
}

TEST_F(ReportsTest, ReceiptSearch) {
    struct Case {
        std::string_view text;
        std::string_view expected;
    };
    // The same text is tried against card numbers, receipt numbers and cashiers. A receipt without
    // a date or card prints "-" in that column, as 2200015 does. Unlike the member search, a
    // search without matches still prints the table heading and the closing empty line.
    const Case cases[] = {
        {"77",  // card number 77 (from "F 77")
         kReceiptSearchCard77},
        {"1471",  // part of receipt numbers
         kReceiptSearch1471},
        {"DMR",  // cashier, case-insensitive
         "\n"
         "=== REZULTATE CĂUTARE CHITANȚE PENTRU 'DMR' (Găsite: 2) ===\n"
         "Nr. Chitanță | Data       | Nume Plătitor             | Fișă     | Operațiune           | Casier    \n"
         "-------------+------------+---------------------------+----------+----------------------+-----------\n"
         "1471031      | 06.07.2021 | POPESCU ION               | 4090     | INC. COTIZATIE       | dmr       \n"
         "2200015      | -          | CASA DE MARCAT            | -        | NOTA CONTABILA       | dmr       \n"
         "\n"},
        {"zzz",  // no match: header and separator all the same
         "\n"
         "=== REZULTATE CĂUTARE CHITANȚE PENTRU 'zzz' (Găsite: 0) ===\n"
         "Nr. Chitanță | Data       | Nume Plătitor             | Fișă     | Operațiune           | Casier    \n"
         "-------------+------------+---------------------------+----------+----------------------+-----------\n"
         "\n"},
    };
    for (const Case& c : cases) {
        std::ostringstream report;
        ASSERT_TRUE(print_receipt_search(report, woc, c.text)) << c.text;
        EXPECT_EQ(report.str(), c.expected) << c.text;
    }
}

TEST_F(ReportsTest, ReceiptSearchWithoutDocumentsFileIsNotAnError) {
    // The member search treats a missing BAZA.WOK as an error, but here a missing ACTE.WOK gives
    // success and a notice in place of the table. Callers cannot tell the two outcomes apart from
    // the returned value.
    ASSERT_TRUE(print_receipt_search(out, archive.path("empty"), "77"));
    EXPECT_EQ(out.str(), "Fișierul ACTE.WOK nu a fost găsit în directorul curent.\n");
}

TEST_F(ReportsTest, ReceiptSearchFailsOnMisSizedFile) {
    // 200 bytes is one record of 157 and 43 bytes of a second. Only absence is tolerated; a file
    // that exists with a wrong size is still an error, raised before the title is printed.
    fx::write_bytes(woc / "ACTE.WOK", std::vector<std::byte>(200));
    auto result = print_receipt_search(out, woc, "77");
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().diagnostic(),
              "InvalidFileSize { file: " + quoted(woc / "ACTE.WOK") + ", size: 200, expected_record_size: 157 }");
    EXPECT_EQ(out.str(), "");
}

TEST_F(ReportsTest, MemberCardWithLoanContract) {
    ASSERT_TRUE(print_member_card(out, woc, 0));
    EXPECT_EQ(out.str(), std::string_view(kMemberCard0));
}

TEST_F(ReportsTest, MemberCardOptionalLines) {
    struct Case {
        std::uint64_t index;
        std::string_view expected;
    };
    // A loan slot that points before the start or past the end of the loan file is treated as
    // having no loan. Both cards still succeed, so one bad reference does not hide the member's
    // own data.
    const Case cases[] = {
        {1,  // secondary name shown; negative loan slot offset: no contract section
         kMemberCard1},
        {3,  // empty CNP shows "Nespecificat"; loan slot past the end of IMPRUMUT.WOK: section left out
         kMemberCard3},
    };
    for (const Case& c : cases) {
        std::ostringstream card;
        ASSERT_TRUE(print_member_card(card, woc, c.index)) << c.index;
        EXPECT_EQ(card.str(), c.expected) << c.index;
    }
}

TEST_F(ReportsTest, MemberCardWithoutLoanFileLeavesContractOut) {
    // Removing the whole file must give the same card as an empty slot, so both tests compare with
    // the same expected text.
    fs::remove(woc / "IMPRUMUT.WOK");
    ASSERT_TRUE(print_member_card(out, woc, 0));
    EXPECT_EQ(out.str(), std::string_view(kMemberCard0WithoutContract));
}

TEST_F(ReportsTest, MemberCardWithEmptyLoanSlotLeavesContractOut) {
    // The block does hold a loan, but in slot 0, while member 0 refers to slot 1. A lookup that
    // fell back to the first filled slot would print someone else's contract and fail here.
    fx::write_records(woc / "IMPRUMUT.WOK", {fx::encode_loan_block_at({{0, standard_loan()}})});  // slot 1 empty
    ASSERT_TRUE(print_member_card(out, woc, 0));
    EXPECT_EQ(out.str(), std::string_view(kMemberCard0WithoutContract));
}

TEST_F(ReportsTest, MemberCardFailsOnMisSizedLoanFileAfterTheMemberLines) {
    // 100 bytes is no whole number of 3072-byte records. A missing loan file is accepted, a
    // damaged one is not, and by then the member lines have been written, so they stay in the
    // output alongside the error.
    fx::write_bytes(woc / "IMPRUMUT.WOK", std::vector<std::byte>(100));
    auto result = print_member_card(out, woc, 0);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().diagnostic(),
              "InvalidFileSize { file: " + quoted(woc / "IMPRUMUT.WOK") + ", size: 100, expected_record_size: 3072 }");
    EXPECT_EQ(out.str(), std::string_view(kMemberCard0MemberLines));
}

TEST_F(ReportsTest, MemberCardIndexEqualToMemberCountIsOutOfBounds) {
    // With 4 members the valid indexes are 0 to 3, so 4 is the first one refused. The check comes
    // before any output.
    auto result = print_member_card(out, woc, 4);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().diagnostic(), "IndexOutOfBounds { requested: 4, total: 4 }");
    EXPECT_EQ(out.str(), "");
}

TEST_F(ReportsTest, AccountSheet) {
    struct Case {
        std::string_view account;
        std::optional<std::string> year;
        std::string_view expected;
    };
    // An account also matches its sub-accounts, so "5311" takes in lines booked on 5311.01. A line
    // adds to the debit total when the match is on its debit side and to the credit total when it
    // is on the credit side: act 103 has 4428 on debit, hence 75.00 and 0.00. The partner name
    // keeps 25 characters, the last a space, plus three dots to make 28. An unknown account gives
    // zero totals and an empty table, not an error.
    const Case cases[] = {
        {"5311", std::nullopt,  // no year: every archive, "Toate" in the title; a line can count on either side
         kLedger5311EveryArchive},
        {"5311", "2020", kLedger5311In2020},
        {"4428", "2021",  // partner without card number, cut to 28 characters
         "\n"
         "=== FIȘĂ DE CONT '4428' (Arhivă: 2021) ===\n"
         "  Rulaj Debit: 75.00 RON | Rulaj Credit: 0.00 RON | Total Înregistrări: 1\n"
         "Nr. Act    | Partener / Membru            | Debit        | Credit         |   Sumă (RON) | An    \n"
         "-----------+------------------------------+--------------+----------------+--------------+-------\n"
         "103        | ASOCIATIA PROPRIETARILOR ... | 4428         | 5121           |        75.00 | 2021  \n"
         "\n"},
        {"999", std::nullopt,
         "\n"
         "=== FIȘĂ DE CONT '999' (Arhivă: Toate) ===\n"
         "  Rulaj Debit: 0.00 RON | Rulaj Credit: 0.00 RON | Total Înregistrări: 0\n"
         "Nr. Act    | Partener / Membru            | Debit        | Credit         |   Sumă (RON) | An    \n"
         "-----------+------------------------------+--------------+----------------+--------------+-------\n"
         "\n"},
    };
    for (const Case& c : cases) {
        std::ostringstream sheet;
        std::ostringstream warnings;
        ASSERT_TRUE(print_account_sheet(sheet, warnings, woc, c.account, c.year)) << c.account;
        EXPECT_EQ(sheet.str(), c.expected) << c.account;
        // Warnings go to their own stream. With every journal readable it must stay empty, which
        // also holds for an account that matches nothing.
        EXPECT_EQ(warnings.str(), "") << c.account;
    }
}

// A journal that exists but cannot be read leaves the sheet as if its folder held none, and the
// warnings stream gets exactly one line naming it with the operator message of its error.
TEST_F(ReportsTest, AccountSheetLeavesOutAnUnreadableJournalAndSaysSo) {
    // The totals follow the lines that remain: 50.00 on debit from act 101 and 120.50 on credit
    // from act 102. The title still says "Toate", so the warning is the only sign that an archive
    // was left out.
    const std::string_view without_2020 =
        "\n"
        "=== FIȘĂ DE CONT '5311' (Arhivă: Toate) ===\n"
        "  Rulaj Debit: 50.00 RON | Rulaj Credit: 120.50 RON | Total Înregistrări: 2\n"
        "Nr. Act    | Partener / Membru            | Debit        | Credit         |   Sumă (RON) | An    \n"
        "-----------+------------------------------+--------------+----------------+--------------+-------\n"
        "101        | POPESCU ION                  | 5311.01      | 113.01.01      |        50.00 | 2021  \n"
        "102        | ŞTEFĂNESCU ANA               | 461          | 5311.01        |       120.50 | 2021  \n"
        "\n";
    const fs::path journal = archive.path(kOlderWocRelative) / "ARHCONT.WOK";
    // The ways of spoiling the file are lambdas without captures, which convert to a plain
    // function pointer. The message is an owning string because one of the texts is put together
    // from the journal's path.
    struct Case {
        const char* what;
        void (*spoil)(const fs::path&);
        std::string message;
    };
    // The folder fails when it is read, with the system's own error text. The cut file fails on
    // its size: 82 + 5 = 87 bytes is one whole record and five bytes of another, and even that
    // whole record must not appear in the sheet.
    const Case cases[] = {
        {"a folder", [](const fs::path& p) { test_support::put_in_place(p, test_support::Stand::Directory); },
         "Eroare I/O: Is a directory (os error 21)"},
        {"a cut file", [](const fs::path& p) { fs::resize_file(p, 82 + 5); },
         "Dimensiune invalidă pentru '" + journal.string() + "': 87 octeți nu este divizibil cu 82"},
    };
    // A copy of the good journal is kept under another name at the archive root, so each case can
    // start from the same content.
    const fs::path intact = archive.root() / "ARHCONT.intact";
    fs::copy_file(journal, intact);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // remove_all is used because the previous case may have left a folder here. The path must
        // be clear before the copy: copy_file without options fails when its target already
        // exists.
        fs::remove_all(journal);
        fs::copy_file(intact, journal);
        c.spoil(journal);
        std::ostringstream sheet;
        std::ostringstream warnings;
        ASSERT_TRUE(print_account_sheet(sheet, warnings, woc, "5311", std::nullopt));
        EXPECT_EQ(sheet.str(), without_2020);
        // Comparing the whole stream, not searching in it, proves that the journal is reported
        // once and that no other source is mentioned.
        EXPECT_EQ(warnings.str(), "Atenție: " + journal.string() + " nu a putut fi citit: " + c.message + "\n");
    }
}

TEST(SkippedWarnings, OneLinePerSourceAndARecordNamesItsIndex) {
    std::ostringstream err;
    // The first source has a record index, which is shown in brackets after the path; the second
    // has none, and the brackets are left out with it. The path appears twice in the second line
    // because the not-found message names the file itself.
    write_skipped_warnings(err, {SkippedSource{"woc/2021/ACTE.WOK", 12, LegacyError::unexpected_eof()},
                                 SkippedSource{"woc/2020/ARHCONT.WOK", std::nullopt,
                                               LegacyError(FileNotFoundError{"woc/2020/ARHCONT.WOK"})}});
    EXPECT_EQ(
        err.str(),
        "Atenție: woc/2021/ACTE.WOK (înregistrarea 12) nu a putut fi citit: Eroare I/O: failed to fill whole buffer\n"
        "Atenție: woc/2020/ARHCONT.WOK nu a putut fi citit: Fișierul moștenit nu a fost găsit: "
        "woc/2020/ARHCONT.WOK\n");
}

}  // namespace
}  // namespace veltora::console
