/*
 * Checks how a member's card is assembled from yearly and monthly archive folders, using journals
 * and document files written to disk for each test. Most tests follow one path: a fixture archive
 * is filled, folders are described by hand or discovered, build_member_card reads them for a
 * member and a period, and the lists, totals and skipped files are compared with exact values.
 * Small helpers reduce a card to one column of text, so that a comparison checks both which rows
 * matched and their order. The last tests leave the card aside and hold the matching rules against
 * a cheaper check on raw record bytes, which may let too much through but must not refuse a record
 * that the rules accept.
 */
#include "analysis/member_card.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "analysis/member_match.hpp"
#include "support/legacy_writers.hpp"

namespace veltora {
namespace {

using fixtures::encode_ledger_line;
using fixtures::encode_voucher;
using fixtures::FixtureArchive;
using fixtures::LedgerFields;
using fixtures::VoucherFields;

// ---- year_of ------------------------------------------------------------------------------------

struct YearCase {
    const char* text;
    // An empty optional means that the text yields no year. That is different from year 0, which
    // "0000" does yield, so the two must not be merged into one value.
    std::optional<std::uint16_t> year;
};

TEST(YearOf, TakesFourByteTextsWholeAndLongTextsByTheirLastFourBytes) {
    // Lengths are in bytes after outer blanks are dropped: " 2020\t" comes down to four bytes and
    // is read whole. Five bytes ("31.12", "20210") and eight ("1.1.2021") give no year although
    // digits are at hand, while ten ("01.01.2021") are read by their last four. What precedes
    // those four is not checked, so "ab.cd.6553" gives 6553. A plus sign is taken as part of the
    // number, a minus sign is not.
    const YearCase cases[] = {
        {"2019", 2019},
        {" 2020\t", 2020},
        {"01.01.2021", 2021},
        {"31.12.2021 ", 2021},
        {"2021-07-05T2016", 2016},
        {"+202", 202},
        {"0000", 0},
        {"31.12", std::nullopt},
        {"20210", std::nullopt},
        {"1.1.2021", std::nullopt},
        {"", std::nullopt},
        {"20a1", std::nullopt},
        {"01.01.20x1", std::nullopt},
        {"-202", std::nullopt},
        {"ab.cd.6553", 6553},
        {"xx.yy.9999", 9999},
        // Last four bytes cut the two-byte "ă": no year; a four-byte text of two letters likewise.
        {"001.01.1ă", std::nullopt},
        {"ăă", std::nullopt},
        {"ăăă.2021", 2021},
    };
    for (const auto& c : cases) EXPECT_EQ(year_of(c.text), c.year) << '"' << c.text << '"';
}

// ---- fixtures ---------------------------------------------------------------------------------

ArchiveFolder folder(const FixtureArchive& archive, const std::string& relative, const std::string& year_label,
                     bool journal, bool vouchers) {
    // The month label stays unset here, so such a folder is matched to a period by its year alone.
    // Tests about months set the label afterwards. The two flags only state what a folder is said
    // to hold; some tests set them for a file that does not exist.
    return ArchiveFolder{
        .path = archive.path(relative), .year_label = year_label, .has_journal = journal, .has_vouchers = vouchers};
}

std::vector<fixtures::Bytes> lines(const std::vector<LedgerFields>& fields) { return fixtures::encode_records(fields); }

// Only the name and the card number are set, as these are the two things by which the tests tie
// records to a member.
MemberRecord member(std::string name, std::uint32_t card) {
    MemberRecord m;
    m.name = std::move(name);
    m.card_number = card;
    return m;
}

// Keeps the order of the card's lines, so comparing the result also checks that rows stay in file
// and folder order.
std::vector<std::string> partners(const MemberCard& card) {
    std::vector<std::string> out;
    for (const auto& l : card.ledger_lines) out.push_back(l.partner_text);
    return out;
}

// Joins both fields with a bar so that one string shows which of them caused the match. An empty
// reference stays visible: "ALTUL 0007|" matched by the payer name alone.
std::vector<std::string> payers(const MemberCard& card) {
    std::vector<std::string> out;
    for (const auto& v : card.receipts) out.push_back(v.payer_name + "|" + v.card_reference);
    return out;
}

// Wide enough to take in the years of the folders it is used with, so the period has no influence
// in tests about matching, totals and unreadable files.
const DateRange kAllTime{"01.01.1990", "31.12.2050"};

// ---- membership -------------------------------------------------------------------------------

TEST(MemberCardMembership, CardNumberCountsOnlyAsAWholeNumber) {
    FixtureArchive archive;
    archive.write("2021", "ARHCONT.WOK",
                  lines({{.partner_text = "POPESCU ION 17", .debit_account = "5311.01", .credit_account = "113.01.01"},
                         {.partner_text = "VASILE ANA 70"},
                         {.partner_text = "IONESCU DAN 7"},
                         {.partner_text = "GHEORGHE 0007"},  // trailing number 7 with leading zeros
                         {.partner_text = "AVANS +7"},
                         {.partner_text = "FISA 7 RETUR"},
                         {.partner_text = "REF7B"},
                         {.partner_text = "7"},
                         {.partner_text = "NR 177 SI 717"},
                         {.partner_text = "1007"}}));
    // The name NIMENI occurs in none of the partner texts, so every line on the card got there by
    // the number 7. In "REF7B" the neighbours of the 7 are letters, which still leaves it a whole
    // number; in "POPESCU ION 17" or "1007" a digit touches it and the line stays out.
    auto card = build_member_card(member("NIMENI", 7), kAllTime, {folder(archive, "2021", "2021", true, false)});
    EXPECT_EQ(partners(card),
              (std::vector<std::string>{"IONESCU DAN 7", "GHEORGHE 0007", "AVANS +7", "FISA 7 RETUR", "REF7B", "7"}));
    EXPECT_EQ(card.card_number, 7u);
    EXPECT_EQ(card.member_name, "NIMENI");
}

TEST(MemberCardMembership, NameMatchesInLowerCaseAndAnEmptyNameMatchesNothing) {
    FixtureArchive archive;
    archive.write("2021", "ARHCONT.WOK",
                  lines({{.partner_text = "ştefan ţăran 4"},
                         {.partner_text = "ŞTEFAN ŢĂRAN"},
                         {.partner_text = "STEFAN TARAN 9"},
                         {.partner_text = "ALTCINEVA 12"},
                         {.partner_text = "ALTCINEVA 5"}}));
    const std::vector<ArchiveFolder> folders{folder(archive, "2021", "2021", true, false)};
    // Card 99 appears in no text, so only the name can match here. It is trimmed and compared in
    // lower case, but letters keep their diacritics: "STEFAN TARAN 9" is not the same name as
    // "Ştefan Ţăran".
    EXPECT_EQ(partners(build_member_card(member("  Ştefan Ţăran ", 99), kAllTime, folders)),
              (std::vector<std::string>{"ştefan ţăran 4", "ŞTEFAN ŢĂRAN"}));
    // An empty string is contained in every text, so without a special rule a member with no name
    // would collect the whole journal. With card 5 only the line ending in 5 may come back.
    EXPECT_EQ(partners(build_member_card(member("", 5), kAllTime, folders)), (std::vector<std::string>{"ALTCINEVA 5"}));
    // A name of blanks becomes empty once trimmed and must then behave like the empty one. No text
    // holds the number 6, so nothing is left to match.
    EXPECT_TRUE(build_member_card(member("   ", 6), kAllTime, folders).ledger_lines.empty());
}

TEST(MemberCardMembership, DocumentsByCardNumberReferenceOrPayerName) {
    FixtureArchive archive;
    archive.write("2021", "ACTE.WOK",
                  fixtures::encode_records(std::vector<VoucherFields>{
                      {.receipt_number = "1", .payer_name = "ALTUL", .card_reference = "17"},
                      {.receipt_number = "2", .payer_name = "ALTUL", .card_reference = "7"},
                      {.receipt_number = "3", .payer_name = "ALTUL", .card_reference = "F 12 7"},
                      {.receipt_number = "4", .payer_name = "ALTUL 0007", .card_reference = ""},
                      {.receipt_number = "5", .payer_name = "Maria Pop", .card_reference = "70"},
                      {.receipt_number = "6", .payer_name = "ALTUL 77", .card_reference = ""},
                      {.receipt_number = "7", .payer_name = "ALTUL", .card_reference = "A7"}}));
    // Receipts 2, 3 and 7 match by a whole 7 in the reference, receipt 4 by the trailing number of
    // its payer name, and receipt 5 by the name in another letter case although its reference is
    // 70. Receipts 1 and 6 fail on every count, since 17 and 77 only contain the digit.
    auto card = build_member_card(member("MARIA POP", 7), kAllTime, {folder(archive, "2021", "2021", false, true)});
    EXPECT_EQ(payers(card),
              (std::vector<std::string>{"ALTUL|7", "ALTUL|F 12 7", "ALTUL 0007|", "Maria Pop|70", "ALTUL|A7"}));
    EXPECT_TRUE(card.ledger_lines.empty());
}

// ---- classification and totals ------------------------------------------------------------------

TEST(MemberCardTotals, ClassifiesEachLineIndependentlyAndSumsSignedAmounts) {
    // One line can land in several lists. D1 is a fund deposit and cash paid in, D2 an aid and
    // cash paid out, D3 a deposit that moves no cash, and D5 only cash paid out. D4 carries
    // another name and number, so its 999.00 would show up in the totals if it slipped through.
    FixtureArchive archive;
    archive.write("2021", "ARHCONT.WOK",
                  lines({{.document_number = "D1",
                          .partner_text = "POP ANA 42",
                          .debit_account = "5311.01",
                          .credit_account = "113.01.01",
                          .amount = 100.0},
                         {.document_number = "D2",
                          .partner_text = "POP ANA 42 AJUTOR DECES",
                          .debit_account = "114",
                          .credit_account = "5311.01",
                          .amount = 250.5},
                         {.document_number = "D3",
                          .partner_text = "POP ANA 42",
                          .debit_account = "1130",
                          .credit_account = "113.01.02",
                          .amount = -30.0},
                         {.document_number = "D4",
                          .partner_text = "ALTUL 43",
                          .debit_account = "5311.01",
                          .credit_account = "113.01.01",
                          .amount = 999.0},
                         {.document_number = "D5",
                          .partner_text = "POP ANA 42",
                          .debit_account = "2678",
                          .credit_account = "5121",
                          .amount = 1000.0}}));
    auto card = build_member_card(member("POP ANA", 42), kAllTime, {folder(archive, "2021", "2021", true, false)});

    // Sizes are asserted before any element is read, because an ASSERT ends the test while an
    // EXPECT would carry on and index past the end of a short list.
    ASSERT_EQ(card.ledger_lines.size(), 4u);
    ASSERT_EQ(card.fund_deposits.size(), 2u);
    EXPECT_EQ(card.fund_deposits[0].label, "Cotizație Fond Social Lunar (113.01.01)");
    EXPECT_EQ(card.fund_deposits[0].account, "113.01.01");
    // Journal lines have no date of their own, so the date shown on the card is the year label of
    // the folder.
    EXPECT_EQ(card.fund_deposits[0].date, "2021");
    EXPECT_EQ(card.fund_deposits[0].archive_year, "2021");
    EXPECT_EQ(card.fund_deposits[0].operator_name, "dmr");
    EXPECT_EQ(card.fund_deposits[0].cash_desk, "Casieria Centrală (5311.01)");
    EXPECT_EQ(card.fund_deposits[1].document_number, "D3");
    // D1 and D3 together: 100.00 + (-30.00) = 70.00. Amounts are compared as parsed decimals, not
    // as the doubles given to the writer.
    EXPECT_EQ(card.total_fund_deposits, Amount::parse("70.00"));  // the negative line reduces it

    ASSERT_EQ(card.aids.size(), 1u);
    EXPECT_EQ(card.aids[0].label, "Ajutor în Caz de Deces (Fond 114)");
    EXPECT_EQ(card.aids[0].account, "114");
    EXPECT_EQ(card.total_aids, Amount::parse("250.50"));

    // D3 is missing from this list because neither of its accounts, 1130 and 113.01.02, is a cash
    // or bank account, while D5 is in it through its credit account 5121.
    ASSERT_EQ(card.cash_flows.size(), 3u);
    EXPECT_EQ(card.cash_flows[0].direction, "Încasare (Cash-In)");
    EXPECT_EQ(card.cash_flows[0].explanation, "Depunere Cotizație Fond Social");
    EXPECT_EQ(card.cash_flows[0].paid_in, Amount::parse("100"));
    EXPECT_TRUE(card.cash_flows[0].paid_out.is_zero());
    EXPECT_EQ(card.cash_flows[1].direction, "Plată (Cash-Out)");
    EXPECT_EQ(card.cash_flows[1].explanation, "Plată Ajutor de Deces");
    EXPECT_EQ(card.cash_flows[1].paid_out, Amount::parse("250.50"));
    EXPECT_EQ(card.cash_flows[2].explanation, "Plată Acordare Împrumut C.A.R.");
    EXPECT_EQ(card.total_paid_in, Amount::parse("100"));
    // The aid D2 and the loan D5 together: 250.50 + 1000.00 = 1250.50.
    EXPECT_EQ(card.total_paid_out, Amount::parse("1250.50"));
}

// ---- bounded lists ------------------------------------------------------------------------------

// A name short enough to be in nearly every partner text joins nearly every line to the card:
// each list keeps its first kCardRowCap rows, counts the rest, and the totals take in every line.
TEST(MemberCardCap, KeepsTheFirstRowsOfEachListAndCountsAndTotalsEveryMatch) {
    constexpr std::size_t kExtra = 7;
    // Derived from the cap instead of written out, so the overflow stays at seven rows if the cap
    // changes. The literal totals at the end of the test do not follow: they hold for 5007
    // deposits, that is a cap of 5000, and must be worked out again with it.
    constexpr std::size_t kDeposits = kCardRowCap + kExtra;  // each also a cash flow paid in
    constexpr std::size_t kAids = 3;                         // each also a cash flow paid out
    std::vector<LedgerFields> journal;
    for (std::size_t i = 0; i < kDeposits; ++i) {
        journal.push_back({.document_number = "D" + std::to_string(i),
                           .partner_text = "ANA " + std::to_string(i % 97),
                           .debit_account = "5311.01",
                           .credit_account = "113.01.01",
                           .amount = 2.5});
    }
    // Added after the deposits on purpose: by then the cash flow and journal lists are already
    // full, so these three rows can only be kept in the list of aids, which has its own room.
    for (std::size_t i = 0; i < kAids; ++i) {
        journal.push_back({.document_number = "A" + std::to_string(i),
                           .partner_text = "MARIA AJUTOR",
                           .debit_account = "114",
                           .credit_account = "5311.01",
                           .amount = 100.0});
    }
    // Two documents more than the cap, all with the same payer. The receipt number set in the next
    // step is what tells which of them were kept.
    std::vector<VoucherFields> documents(kCardRowCap + 2, VoucherFields{.payer_name = "DANA"});
    for (std::size_t i = 0; i < documents.size(); ++i) documents[i].receipt_number = std::to_string(i);

    FixtureArchive archive;
    archive.write("2021", "ARHCONT.WOK", lines(journal));
    archive.write("2021", "ACTE.WOK", fixtures::encode_records(documents));
    // The name "A" is found in "ANA", "MARIA AJUTOR" and "DANA" alike, while 999999 occurs
    // nowhere. Every record written above therefore belongs to the member, and the expected counts
    // are simply the numbers of records written.
    const auto card = build_member_card(member("A", 999999), kAllTime, {folder(archive, "2021", "2021", true, true)});

    struct ListCase {
        const char* list;
        std::size_t kept;
        std::uint64_t left_out;
        std::uint64_t count;
        std::uint64_t expected_count;
    };
    const ListCase cases[] = {
        {"fund deposits", card.fund_deposits.size(), card.fund_deposits_left_out, fund_deposit_count(card), kDeposits},
        {"aids", card.aids.size(), card.aids_left_out, aid_count(card), kAids},
        {"cash flows", card.cash_flows.size(), card.cash_flows_left_out, cash_flow_count(card), kDeposits + kAids},
        {"receipts", card.receipts.size(), card.receipts_left_out, receipt_count(card), documents.size()},
        {"ledger lines", card.ledger_lines.size(), card.ledger_lines_left_out, ledger_line_count(card),
         kDeposits + kAids},
    };
    for (const ListCase& c : cases) {
        EXPECT_EQ(c.count, c.expected_count) << c.list;
        EXPECT_EQ(c.kept, std::min<std::uint64_t>(c.expected_count, kCardRowCap)) << c.list;
        // The invariant of each list: rows kept plus rows left out equal the count the card
        // reports. It holds for a list under its cap as well, where nothing is left out.
        EXPECT_EQ(c.kept + c.left_out, c.count) << c.list;
    }
    // The rows kept are the first ones in file order; the aids come last in the journal and are all
    // in their own list, but past the cap of the cash flows and the journal.
    EXPECT_EQ(card.ledger_lines.front().document_number, "D0");
    // Numbering starts at zero, so the last row kept has the number cap - 1. A list that kept the
    // latest rows instead would end in "A2".
    EXPECT_EQ(card.ledger_lines.back().document_number, "D" + std::to_string(kCardRowCap - 1));
    EXPECT_EQ(card.receipts.back().receipt_number, std::to_string(kCardRowCap - 1));
    EXPECT_EQ(card.aids.back().document_number, "A2");

    EXPECT_EQ(card.total_fund_deposits, Amount::parse("12517.50"));  // 5007 x 2.50
    EXPECT_EQ(card.total_paid_in, Amount::parse("12517.50"));
    // Three aids of 100.00. The same three rows are past the cap of the cash flows, yet
    // total_paid_out has to include them too, which shows that totals are summed apart from the
    // kept rows.
    EXPECT_EQ(card.total_aids, Amount::parse("300.00"));
    EXPECT_EQ(card.total_paid_out, Amount::parse("300.00"));
}

// ---- folders and period -------------------------------------------------------------------------

std::vector<std::string> years_read(const MemberCard& card) {
    // Returns the labels as stored on the lines. The current folder stays "Curent" here even where
    // it is counted as a numbered year.
    std::vector<std::string> out;
    for (const auto& l : card.ledger_lines) out.push_back(l.archive_year);
    return out;
}

// Provides five folders with one matching line each, so the labels that come back are exactly the
// folders that were read. GoogleTest builds a new object for each test, which gives every test its
// own archive.
class MemberCardPeriod : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* dir : {"extra", "2022", "2021", "2020", "2019"}) {
            archive.write(dir, "ARHCONT.WOK", lines({{.partner_text = "ION 1"}}));
        }
        // The directory "extra" names no year; only the label "Curent" decides how the folder is
        // placed in time. It comes first in the list and must come first in the results.
        folders = {folder(archive, "extra", "Curent", true, false), folder(archive, "2022", "2022", true, false),
                   folder(archive, "2021", "2021", true, false), folder(archive, "2020", "2020", true, false),
                   folder(archive, "2019", "2019", true, false)};
    }
    std::vector<std::string> read(const std::string& start, const std::string& end) {
        return years_read(build_member_card(member("ION", 1), DateRange{start, end}, folders));
    }
    FixtureArchive archive;
    std::vector<ArchiveFolder> folders;
};

TEST_F(MemberCardPeriod, CurrentFolderCountsAs2021) {
    // Two folders count as 2021, the one labelled "Curent" and the one labelled "2021", and both
    // are read. Neither takes the place of the other.
    EXPECT_EQ(read("01.01.2021", "31.12.2021"), (std::vector<std::string>{"Curent", "2021"}));
    EXPECT_EQ(read("01.01.2022", "31.12.2022"), (std::vector<std::string>{"2022"}));
}

// A WOC directory inside 2023: the tree's "Curent" folder holds that year's books, not 2021's.
TEST(MemberCardCurrentFolder, CountsInTheYearOfTheWocDirectory) {
    // Each case gives the WOC directory, the two bounds and the labels expected. With the
    // directory inside 2023, a period of 2021 finds nothing, while an open end from 2022 takes
    // "Curent" along with 2023 and 2022. Where no part of the path is a year, the count falls back
    // to 2021.
    struct Case {
        const char* woc;
        const char* start;
        const char* end;
        std::vector<std::string> read;
    } cases[] = {
        {"woc/2023/07", "01.01.2023", "31.12.2023", {"Curent", "2023"}},
        {"woc/2023/07", "01.01.2021", "31.12.2021", {}},
        {"woc/2023/07", "2022", "", {"Curent", "2023", "2022"}},
        {"woc/2023/07", "", "2022", {"2022"}},
        {"woc/2021/07", "01.01.2021", "31.12.2021", {"Curent", "2021"}},
        {"woc/2021/07", "01.01.2023", "31.12.2023", {}},
        {"woc/date/zi", "01.01.2021", "31.12.2021", {"Curent", "Curent"}},  // no year named: 2021
    };
    for (const Case& c : cases) {
        // Created anew in each pass, so that directories of an earlier case cannot be discovered
        // in a later one.
        FixtureArchive archive;
        for (const char* dir : {"woc", c.woc, "woc/2022/12"}) {
            archive.write(dir, "ARHCONT.WOK", lines({{.partner_text = "ION 1"}}));
        }
        // The folders come from discovery and not from the helper, because the year of the
        // "Curent" folder has to follow from where the WOC directory lies in the tree.
        const auto folders = discover_woc_archives(archive.path(c.woc));
        EXPECT_EQ(years_read(build_member_card(member("ION", 1), DateRange{c.start, c.end}, folders)), c.read)
            << c.woc << " " << c.start << " – " << c.end;
    }
}

TEST_F(MemberCardPeriod, MissingBoundsAreOpen) {
    EXPECT_EQ(read("2020", ""), (std::vector<std::string>{"Curent", "2022", "2021", "2020"}));
    EXPECT_EQ(read("", "2020"), (std::vector<std::string>{"2020", "2019"}));
    // "31.12" names no year, and a bound without a year counts as missing. The end is therefore
    // open and 2022 is read as well.
    EXPECT_EQ(read("2021", "31.12"), (std::vector<std::string>{"Curent", "2022", "2021"}));
    EXPECT_EQ(read("", "").size(), 5u);
}

// Lines carry no date: a period is applied to the folders' months. A month folder lies in it when
// its month does; a folder without a month (the WOC directory, a year folder) when its year does.
TEST(MemberCardMonths, APeriodTakesTheFoldersOfItsMonths) {
    FixtureArchive archive;
    std::vector<ArchiveFolder> folders;
    // Given from the latest month to the earliest, so the expected results below are in folder
    // order and not in calendar order.
    for (const char* month : {"12", "11", "01"}) {
        const std::string dir = std::string("2021/") + month;
        // The document number repeats the month, so each line on the card names the folder it was
        // read from.
        archive.write(dir, "ARHCONT.WOK", lines({{.document_number = month, .partner_text = "ION 1"}}));
        ArchiveFolder f = folder(archive, dir, "2021", true, false);
        // Without this label the three folders would be taken by their year alone, and every
        // period that touches 2021 would return all of them.
        f.month_label = month;
        folders.push_back(std::move(f));
    }
    archive.write("2020", "ARHCONT.WOK", lines({{.document_number = "2020", .partner_text = "ION 1"}}));
    folders.push_back(folder(archive, "2020", "2020", true, false));
    const auto documents = [&](const std::string& start, const std::string& end) {
        std::vector<std::string> out;
        for (const auto& l : build_member_card(member("ION", 1), DateRange{start, end}, folders).ledger_lines) {
            out.push_back(l.document_number);
        }
        return out;
    };
    using Docs = std::vector<std::string>;
    EXPECT_EQ(documents("01.12.2021", "31.12.2021"), (Docs{"12"}));
    EXPECT_EQ(documents("15.11.2021", "02.12.2021"), (Docs{"12", "11"}));  // days: the whole months
    EXPECT_EQ(documents("01.01.2021", "31.12.2021"), (Docs{"12", "11", "01"}));
    // The folders hold months 12, 11 and 01, all outside February to October. The year 2021
    // matching is not enough for a folder that has a month.
    EXPECT_EQ(documents("01.02.2021", "31.10.2021"), (Docs{}));
    // The 2020 folder has no month and is taken whole although the period starts in June. Of 2021
    // only January is inside, so 12 and 11 stay out.
    EXPECT_EQ(documents("01.06.2020", "31.01.2021"), (Docs{"01", "2020"}));  // the year folder by its year
    // Bounds given as bare years reach from the first month of the start year to the last month of
    // the end year.
    EXPECT_EQ(documents("2021", "2021"), (Docs{"12", "11", "01"}));
    // A period from the first of January to the end of December splits no year, however many years
    // it spans; one that starts in December cuts through 2021.
    EXPECT_FALSE(folder_period_of({"01.01.2016", "31.12.2021"}).splits_a_year());
    EXPECT_TRUE(folder_period_of({"01.12.2021", "31.12.2021"}).splits_a_year());
}

TEST(MemberCardFolders, ReadsLowerCaseFilesSkipsMissingOnesAndKeepsFolderOrder) {
    FixtureArchive archive;
    archive.write("2021/08", "arhcont.wok", lines({{.partner_text = "ION 1", .amount = 1.0}}));
    archive.write("2021/08", "acte.wok", fixtures::encode_records(std::vector<VoucherFields>{{.card_reference = "1"}}));
    archive.write(
        "2021/07", "ACTE.WOK",
        fixtures::encode_records(std::vector<VoucherFields>{{.receipt_number = "R7", .card_reference = "1"}}));
    // This folder also gets a valid document file, which shows that an unreadable journal does not
    // stop the rest of the folder from being read.
    fixtures::write_bytes(archive.path("2021/06") / "ARHCONT.WOK", fixtures::Bytes(83));  // bad size
    archive.write(
        "2021/06", "ACTE.WOK",
        fixtures::encode_records(std::vector<VoucherFields>{{.receipt_number = "R6", .card_reference = "1"}}));
    auto card = build_member_card(member("ION", 1), kAllTime,
                                  {folder(archive, "2021/08", "2021", true, true),
                                   folder(archive, "2021/07", "2021", true, true),  // flag set, file missing
                                   folder(archive, "2021/06", "2021", true, true)});
    // Only the journal of 2021/08 can be read. The other two folders add receipts but no lines,
    // and the card is still built instead of the call failing.
    EXPECT_EQ(card.ledger_lines.size(), 1u);
    ASSERT_EQ(card.receipts.size(), 3u);
    EXPECT_EQ(card.receipts[1].receipt_number, "R7");
    EXPECT_EQ(card.receipts[2].receipt_number, "R6");
    // The journal that vanished after discovery and the one of a bad size are named, in folder order.
    ASSERT_EQ(card.skipped.size(), 2u);
    // A journal that is not there is reported under its lower-case name, while one that was found
    // but could not be read is reported under the name it has on disk.
    EXPECT_EQ(card.skipped[0].path, archive.path("2021/07") / "arhcont.wok");
    EXPECT_NE(card.skipped[0].error.as<FileNotFoundError>(), nullptr);
    EXPECT_EQ(card.skipped[1].path, archive.path("2021/06") / "ARHCONT.WOK");
    EXPECT_NE(card.skipped[1].error.as<InvalidFileSizeError>(), nullptr);
}

// Each journal or document file that cannot be opened is named with its error; what could be read
// is all on the card, and a readable archive adds nothing to the list.
TEST(MemberCardFolders, UnreadableFilesAreNamedWithTheirErrors) {
    FixtureArchive archive;
    archive.write("2021", "ARHCONT.WOK", lines({{.partner_text = "ION 1", .amount = 2.0}}));
    archive.write("2021", "ACTE.WOK", fixtures::encode_records(std::vector<VoucherFields>{{.card_reference = "1"}}));
    // Opening a directory as a file gives a system error, unlike a missing file or a wrong size.
    // The expected text further down carries the Linux error number 21.
    std::filesystem::create_directories(archive.path("2020") / "ARHCONT.WOK");  // a folder under the journal's name
    // One whole record of 157 bytes and 3 bytes over. The size is not a multiple of the record
    // size, so the whole file is refused and its first record is not read.
    fixtures::write_bytes(archive.path("2020") / "ACTE.WOK", fixtures::Bytes(157 + 3));
    const std::vector<ArchiveFolder> folders = {folder(archive, "2021", "2021", true, true),
                                                folder(archive, "2020", "2020", true, true)};

    const MemberCard card = build_member_card(member("ION", 1), kAllTime, folders);
    EXPECT_EQ(card.ledger_lines.size(), 1u);
    EXPECT_EQ(card.receipts.size(), 1u);
    ASSERT_EQ(card.skipped.size(), 2u);
    const SkippedSource& journal = card.skipped[0];
    EXPECT_EQ(journal.path, archive.path("2020") / "ARHCONT.WOK");
    // No record index is set because the file as a whole failed, not a single record in it.
    EXPECT_EQ(journal.record_index, std::nullopt);
    EXPECT_EQ(journal.error.diagnostic(), R"(Io(Os { code: 21, kind: IsADirectory, message: "Is a directory" }))");
    const SkippedSource& documents = card.skipped[1];
    EXPECT_EQ(documents.path, archive.path("2020") / "ACTE.WOK");
    EXPECT_EQ(documents.record_index, std::nullopt);
    const auto* size = documents.error.as<InvalidFileSizeError>();
    // The lookup by type gives a null pointer if the error is of another kind, so this has to stop
    // the test before the fields are read.
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(size->size, 160u);
    EXPECT_EQ(size->expected_record_size, 157u);

    EXPECT_TRUE(build_member_card(member("ION", 1), kAllTime, {folders[0]}).skipped.empty());
    // A folder outside the period is not opened, so it is not reported either.
    EXPECT_TRUE(build_member_card(member("ION", 1), DateRange{"2021", "2021"}, folders).skipped.empty());
}

// ---- raw pre-check never hides a member's record ------------------------------------------------

// Random partner texts mixing digits, signs, separators, Romanian letters in either case,
// zero bytes and byte-order marks; every record the decoded rules accept must pass the
// raw check, whatever the member.
std::string random_field(std::mt19937& rng, std::size_t width) {
    // The blank is listed three times to make it more frequent, which leaves more numbers and
    // names standing apart. Pieces with a zero byte are built with an explicit length, since a
    // plain literal would end at that byte.
    static const std::vector<std::string> pieces = {"0",
                                                    "1",
                                                    "7",
                                                    "17",
                                                    "70",
                                                    "42",
                                                    "007",
                                                    "0042",
                                                    "00",
                                                    "+",
                                                    " ",
                                                    " ",
                                                    " ",
                                                    "\xA0",
                                                    "\t",
                                                    "ION",
                                                    "ion",
                                                    "Pop",
                                                    "POP",
                                                    "ANA",
                                                    "\xAA",
                                                    "\xBA",
                                                    "\xDE",
                                                    "\xFE",
                                                    "\xC3",
                                                    "\xE3",
                                                    "\xCE",
                                                    "\xEE",
                                                    "\x01",
                                                    std::string(1, '\0'),
                                                    "\xEF\xBB\xBF",
                                                    "\xFF\xFE",
                                                    "\xFE\xFF",
                                                    "\xC8\x99",
                                                    std::string("I\0O\0", 4),
                                                    "AJUTOR",
                                                    "\x8A",
                                                    "\x9A",
                                                    "\xD3"};
    std::string out;
    std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
    while (out.size() < width) out += pieces[pick(rng)];
    // The last piece may run past the width and is cut here, so a field can end in the middle of a
    // number, a name or a multi-byte sequence, as in a full fixed-width field.
    out.resize(width);
    return out;
}

TEST(MemberMatchPreCheck, NeverRejectsARecordTheRulesAccept) {
    // The seed is fixed, so a failure comes back on the next run with the same standard library.
    // Another library may pick other pieces, because the standard does not prescribe how the
    // distribution computes its values.
    std::mt19937 rng(20210706);
    // Covers names with and without diacritics, a name of one letter, one with a leading no-break
    // space, and an empty name with card 0. The card numbers are mostly ones the random pieces can
    // form, such as 7, 17, 42, 70 and 170.
    const std::vector<MemberRecord> members = {member("ION", 7),    member("POP ANA", 42),     member("", 0),
                                               member("Şion", 170), member("ĂÎ", 1),           member("ion pop", 17),
                                               member("ș", 4325),   member("\xC2\xA0 ion", 70)};
    std::vector<MemberKey> keys;
    for (const auto& m : members) keys.push_back(member_key(m));
    std::size_t accepted_lines = 0, accepted_vouchers = 0;
    for (int i = 0; i < 10000; ++i) {
        auto line_bytes = encode_ledger_line({});
        // The bytes go straight into the encoded record, so they reach the decoder and the raw
        // check just as generated. The partner text takes 32 bytes from offset 14; in the document
        // the payer takes 25 from offset 12 and the reference the next 8 from offset 37. Offsets
        // and widths must match the record layout, or the random bytes spill into other fields.
        fixtures::put_raw(line_bytes, 14, random_field(rng, 32));
        auto voucher_bytes = encode_voucher({});
        fixtures::put_raw(voucher_bytes, 12, random_field(rng, 25));
        fixtures::put_raw(voucher_bytes, 37, random_field(rng, 8));
        const LedgerLine line = decode_ledger_line(line_bytes, 0, "2021");
        const VoucherRecord voucher = decode_voucher(voucher_bytes, 0);
        for (const auto& key : keys) {
            // Only one direction is tested. The raw check may let a record through that the
            // decoded rules then refuse, which costs just a decode; the reverse would silently
            // drop a member's record from the card.
            if (line_belongs(line, key)) {
                ++accepted_lines;
                ASSERT_TRUE(line_may_belong(line_bytes, key))
                    << '"' << line.partner_text << "\" card " << key.card_number;
            }
            if (voucher_belongs(voucher, key)) {
                ++accepted_vouchers;
                ASSERT_TRUE(voucher_may_belong(voucher_bytes, key))
                    << '"' << voucher.payer_name << "\" / \"" << voucher.card_reference << "\"";
            }
        }
    }
    // The generator must exercise the accepting side, or the check above proves nothing.
    EXPECT_GT(accepted_lines, 1000u);
    EXPECT_GT(accepted_vouchers, 1000u);
}

TEST(MemberMatchPreCheck, RejectsPlainlyForeignRecords) {
    const MemberKey key = member_key(member("POP ANA", 42));
    // Both 142 and 421 contain the digits 42, but a digit touches them on one side. The raw check
    // must see this too, or it would pass such records on for nothing.
    EXPECT_FALSE(line_may_belong(encode_ledger_line({.partner_text = "IONESCU DAN 142"}), key));
    EXPECT_FALSE(line_may_belong(encode_ledger_line({.partner_text = "IONESCU DAN 421"}), key));
    EXPECT_TRUE(line_may_belong(encode_ledger_line({.partner_text = "pop ana"}), key));
    EXPECT_FALSE(voucher_may_belong(encode_voucher({.payer_name = "IONESCU", .card_reference = "1420"}), key));
}

TEST(MemberMatch, WholeNumberTable) {
    // In "17 7" the first 7 is part of 17, so the search has to go on to the second. "ION 007" is
    // refused here, although the card accepts "GHEORGHE 0007" for card 7: leading zeros are
    // handled by a separate rule for the number at the end of a text, not by this function.
    struct Case {
        const char* text;
        const char* number;
        bool found;
    } cases[] = {{"ION 7", "7", true},    {"ION 17", "7", false},   {"ION 70", "7", false},   {"7", "7", true},
                 {"A7B", "7", true},      {"17 7", "7", true},      {"717", "7", false},      {"", "7", false},
                 {"ION 007", "7", false}, {"x4090y", "4090", true}, {"140901", "4090", false}};
    for (const auto& c : cases) EXPECT_EQ(contains_whole_number(c.text, c.number), c.found) << c.text;
}

}  // namespace
}  // namespace veltora
