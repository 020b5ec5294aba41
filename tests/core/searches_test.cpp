/*
 * Checks the searches over members, receipts, account sheets, guarantors and accounts by comparing
 * what they return with short lists worked out by hand. The console and account sheet searches
 * take folder paths, so their tests first write small record files through a FixtureArchive and
 * then search them. The filter functions take records already in memory, so their tests build the
 * records directly. In both cases the result is usually reduced to one text per record and
 * compared as a list, which checks the order as well as the matches. Each test builds its own
 * data, so the tests do not depend on the order they run in.
 */
#include "analysis/searches.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "support/legacy_writers.hpp"
#include "support/member_fixture.hpp"
#include "support/scan_text.hpp"

namespace veltora {
namespace {

using fixtures::FixtureArchive;
using fixtures::LedgerFields;
using fixtures::MemberFields;
using fixtures::VoucherFields;

// Keeps the order and the duplicates of the records, so comparing the result also catches matches
// returned in the wrong order or twice. The field function must return something that converts to
// a string.
template <class Record, class Field>
std::vector<std::string> column(const std::vector<Record>& records, Field field) {
    std::vector<std::string> out;
    for (const auto& r : records) out.push_back(field(r));
    return out;
}

// Generic because it is used on both member and guarantor records; the record type only needs a
// name field.
auto names = [](const auto& r) { return r.name; };
auto receipt_numbers = [](const VoucherRecord& v) { return v.receipt_number; };

// ---- members ------------------------------------------------------------------------------------

TEST(ConsoleMemberSearch, UpperCasesBothSidesAndSearchesTheCnp) {
    FixtureArchive archive;
    // Only the first and last members have a CNP and only the middle one has a card number, so a
    // hit on digits shows which field was searched.
    archive.write(
        "woc", "BAZA.WOK",
        fixtures::encode_records(std::vector<MemberFields>{{.name = "POPESCU ION", .cnp = "1850101123456"},
                                                           {.name = "Ştefan Ţăran", .card_number = 9876},
                                                           {.name = "IONESCU MARIA", .cnp = "2900202654321"}}));
    auto woc = archive.path("woc");
    // The blanks around the query are dropped before comparing; with them kept, " pop " would not
    // be found in "POPESCU ION".
    EXPECT_EQ(column(*search_members_console(woc, " pop "), names), (std::vector<std::string>{"POPESCU ION"}));
    // The query's lower case "ş" has to become "Ş", so the case change must cover letters outside
    // ASCII.
    EXPECT_EQ(column(*search_members_console(woc, "ştefan"), names), (std::vector<std::string>{"Ştefan Ţăran"}));
    // The digits sit inside 2900202654321 and not at its start, so part of a CNP is enough for a
    // match.
    EXPECT_EQ(column(*search_members_console(woc, "0202"), names), (std::vector<std::string>{"IONESCU MARIA"}));
    // Matches the end of one name and the start of the other, and the results come in file order.
    EXPECT_EQ(column(*search_members_console(woc, "ion"), names),
              (std::vector<std::string>{"POPESCU ION", "IONESCU MARIA"}));
    EXPECT_TRUE(search_members_console(woc, "9876")->empty());  // card numbers are not searched here
    // An empty query is no condition at all: the three members come back, not an empty list.
    EXPECT_EQ(search_members_console(woc, "")->size(), 3u);
}

// The streamed search announces the count once, before any row, then gives every match in file
// order, whether the second pass reads the remembered positions or walks the file again.
TEST(ConsoleSearchStream, CountFirstThenEveryMatchInOrderWhateverThePositionsKept) {
    FixtureArchive archive;
    archive.write(
        "woc", "BAZA.WOK",
        fixtures::encode_records(std::vector<MemberFields>{
            {.name = "POP ION"}, {.name = "DAN ANA"}, {.name = "POP ANA"}, {.name = "ION POP"}, {.name = "VLAD"}}));
    archive.write("woc", "ACTE.WOK",
                  fixtures::encode_records(std::vector<VoucherFields>{{.receipt_number = "7", .payer_name = "POP"},
                                                                      {.receipt_number = "8", .payer_name = "DAN"},
                                                                      {.receipt_number = "9", .payer_name = "POPA"}}));
    const auto woc = archive.path("woc");
    // "pop" matches three members, so these limits cover no position kept, fewer than the matches
    // (1 and 2), exactly as many (3) and the default. The receipts match twice, which moves the
    // exact fit to 2.
    for (const std::size_t kept :
         {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{3}, kSearchKeptPositions}) {
        SCOPED_TRACE("positions kept: " + std::to_string(kept));
        std::vector<std::string> events;
        // Both callbacks append to the same list, so a row delivered before the total, or a second
        // total, would change the sequence compared below.
        const SearchSink<MemberRecord> members{
            .total = [&](std::uint64_t total) { events.push_back("total " + std::to_string(total)); },
            .row = [&](const MemberRecord& m) { events.push_back(std::to_string(m.record_index) + " " + m.name); }};
        ASSERT_TRUE(stream_members_console(woc, "pop", members, kept));
        // The numbers before the names are positions in the file, not in the results: 1 (DAN ANA)
        // and 4 (VLAD) do not match and leave gaps.
        EXPECT_EQ(events, (std::vector<std::string>{"total 3", "0 POP ION", "2 POP ANA", "3 ION POP"}));

        // The sinks hold a reference to this list, so it must be emptied before each search or the
        // events of the previous one would still be in it.
        events.clear();
        ASSERT_TRUE(stream_members_console(woc, "nimeni", members, kept));
        // The total is announced even when nothing matches, so a caller can rely on receiving it.
        EXPECT_EQ(events, (std::vector<std::string>{"total 0"}));

        events.clear();
        const SearchSink<VoucherRecord> receipts{
            .total = [&](std::uint64_t total) { events.push_back("total " + std::to_string(total)); },
            .row = [&](const VoucherRecord& v) { events.push_back(v.receipt_number); }};
        ASSERT_TRUE(stream_receipts_console(woc, "pop", receipts, kept));
        // "pop" is found in the payer names POP and POPA; receipt 8, paid by DAN, is neither
        // counted nor delivered.
        EXPECT_EQ(events, (std::vector<std::string>{"total 2", "7", "9"}));
    }
}

// A file that is missing or has an invalid size must come back as an error, so that a caller can
// tell it from a search without matches.
TEST(ConsoleMemberSearch, ReturnsFileErrors) {
    FixtureArchive archive;
    // Nothing has been written to the archive at this point, so the folder holds no member file.
    auto missing = search_members_console(archive.path("woc"), "x");
    ASSERT_FALSE(missing.has_value());
    EXPECT_NE(missing.error().as<FileNotFoundError>(), nullptr);

    // A file of 4097 bytes is refused because of its size, and the error carries the size found.
    fixtures::write_bytes(archive.path("bad") / "BAZA.WOK", fixtures::Bytes(4097));
    auto bad = search_members_console(archive.path("bad"), "x");
    ASSERT_FALSE(bad.has_value());
    // The typed lookup gives a null pointer when the error is of another kind, so this must stop
    // the test before the pointer is used below.
    ASSERT_NE(bad.error().as<InvalidFileSizeError>(), nullptr);
    EXPECT_EQ(bad.error().as<InvalidFileSizeError>()->size, 4097u);
}

// The console compares in upper case, the viewer in lower case; full case mapping makes them
// differ for letters such as ß, whose upper case is "SS".
TEST(MemberSearchCase, ConsoleUpperCaseAndViewerLowerCaseDifferForSharpS) {
    FixtureArchive archive;
    archive.write("woc", "BAZA.WOK",
                  fixtures::encode_records(std::vector<MemberFields>{{.name = "GROß ANA"}, {.name = "GROSS DAN"}}));
    // In upper case "GROß ANA" becomes "GROSS ANA" and the query becomes "GROSS", so both names
    // match.
    EXPECT_EQ(column(*search_members_console(archive.path("woc"), "gross"), names),
              (std::vector<std::string>{"GROß ANA", "GROSS DAN"}));

    MemberRecord sharp, double_s;
    sharp.name = "GROß ANA";
    double_s.name = "GROSS DAN";
    // In lower case ß stays a single letter: "groß ana" does not contain "gross" and "gross dan"
    // does not contain "groß", so each query finds only its own spelling.
    EXPECT_EQ(column(filter_members({sharp, double_s}, {}, "gross"), names), (std::vector<std::string>{"GROSS DAN"}));
    EXPECT_EQ(column(filter_members({sharp, double_s}, {}, "groß"), names), (std::vector<std::string>{"GROß ANA"}));
}

// Fixes the order of the arguments used by the filter test; the strings are taken by value and
// moved on, so literals can be passed directly.
MemberRecord member(std::string name, std::uint32_t card, std::string cnp, std::uint64_t index) {
    return test_support::searchable_member(std::move(name), card, std::move(cnp), index);
}

// Each member can be reached through a different field, so a field dropped from the filter makes a
// particular expectation fail. The names A to D are single letters to keep the names themselves
// from matching the longer queries.
TEST(MemberFilter, MatchesNameCnpCardContractSectionAndEmployer) {
    std::vector<MemberRecord> members = {
        member("POPESCU ION", 14090, "", 0),
        member("A", 1, "", 1),
        member("B", 2, "1854090123456", 2),
        member("C", 3, "", 3),
        member("D", 4, "", 4),
        member("ŞTEFAN", 5, "", 5),
    };
    members[3].salary_section_code = "SECT-A";
    members[4].employer = "Uzina MECANICĂ";
    // Contract numbers are not part of the member record and are passed in separately. One key can
    // hold several numbers, and a match on the second, 40901, is enough to find member A.
    const ContractIndex contracts = {{1, {777, 40901}}, {5, {1}}};

    auto filtered = [&](std::string_view q) { return column(filter_members(members, contracts, q), names); };
    // One query matches through three fields: card number 14090, contract 40901 and CNP
    // 1854090123456. In each case the digits are only part of the number.
    EXPECT_EQ(filtered("4090"), (std::vector<std::string>{"POPESCU ION", "A", "B"}));
    EXPECT_EQ(filtered("popescu"), (std::vector<std::string>{"POPESCU ION"}));
    EXPECT_EQ(filtered("  sect-a "), (std::vector<std::string>{"C"}));
    EXPECT_EQ(filtered("MECANICĂ"), (std::vector<std::string>{"D"}));
    EXPECT_EQ(filtered("ştefan"), (std::vector<std::string>{"ŞTEFAN"}));
    EXPECT_EQ(filtered("").size(), members.size());
    // A query of blanks is empty once trimmed, so it returns the whole list just as "" does.
    EXPECT_EQ(filtered("   ").size(), members.size());
    EXPECT_TRUE(filtered("nimeni").empty());
}

// ---- receipts -----------------------------------------------------------------------------------

TEST(ConsoleReceiptSearch, CardNumberMustEqualTheQuery) {
    FixtureArchive archive;
    // Each receipt is reachable through a different text: payer, card reference, operation or
    // cashier. The digits are chosen so that a whole card number (12) can be told from a part of
    // it (1).
    archive.write("woc", "ACTE.WOK",
                  fixtures::encode_records(std::vector<VoucherFields>{
                      {.receipt_number = "A1", .payer_name = "ION 12"},  // card 12 from the payer's last word
                      {.receipt_number = "A2", .card_reference = "12"},
                      {.receipt_number = "A3", .payer_name = "Popa", .operation_text = "INC. COTIZATIE"},
                      {.receipt_number = "A4", .cashier = "DMR"},
                      {.receipt_number = "B5", .payer_name = "ION 5"}}));
    auto woc = archive.path("woc");
    auto found = [&](std::string_view q) { return column(*search_receipts_console(woc, q), receipt_numbers); };
    // A1 has no card reference of its own and A2 has no payer name, yet both belong to card 12 and
    // both are found.
    EXPECT_EQ(found("12"), (std::vector<std::string>{"A1", "A2"}));
    EXPECT_EQ(found("1"), (std::vector<std::string>{"A1", "A2"}));  // texts only: "ION 12", "12", "A1"
    // B5 matches by its receipt number as well as by the payer's last word; no other receipt
    // contains a 5.
    EXPECT_EQ(found("5"), (std::vector<std::string>{"B5"}));
    EXPECT_EQ(found("POPA"), (std::vector<std::string>{"A3"}));
    EXPECT_EQ(found("cotizatie"), (std::vector<std::string>{"A3"}));
    EXPECT_EQ(found(" dmr "), (std::vector<std::string>{"A4"}));
}

// As with the members, a folder without the receipt file gives an error and not an empty list.
TEST(ConsoleReceiptSearch, MissingFileIsAnError) {
    FixtureArchive archive;
    auto result = search_receipts_console(archive.path("woc"), "x");
    ASSERT_FALSE(result.has_value());
    EXPECT_NE(result.error().as<FileNotFoundError>(), nullptr);
}

// Sets only the fields the receipt filter test needs; the others keep the defaults of the record.
VoucherRecord voucher(std::string number, std::uint8_t desk, std::string payer = "") {
    VoucherRecord v;
    v.receipt_number = std::move(number);
    v.desk_code = desk;
    v.payer_name = std::move(payer);
    return v;
}

// The desk filter takes an account symbol while the receipts carry a numeric desk code, so these
// cases pin down which symbol selects which code. Receipt 3 has code 7, which neither 5311.01 nor
// 5121 selects.
TEST(ReceiptFilter, TextConditionAndDeskFilter) {
    const std::vector<VoucherRecord> vouchers = {voucher("1", 1, "ION POP"), voucher("2", 2, "ANA POP"),
                                                 voucher("3", 7, "ION DAN"), voucher("4", 1, "ŞERBAN")};
    auto found = [&](std::string_view q, std::optional<std::string> desk) {
        return column(filter_receipts(vouchers, q, desk), receipt_numbers);
    };
    using V = std::vector<std::string>;
    EXPECT_EQ(found("", std::nullopt), (V{"1", "2", "3", "4"}));
    EXPECT_EQ(found("ion", std::nullopt), (V{"1", "3"}));
    EXPECT_EQ(found("ŞERBAN", std::nullopt), (V{"4"}));
    EXPECT_EQ(found("", "5311.01"), (V{"1", "4"}));
    // The two symbols must select the same receipts, so 5311.03 also means desk code 1 here.
    EXPECT_EQ(found("", "5311.03"), found("", "5311.01"));
    EXPECT_EQ(found("", "5121"), (V{"2"}));
    // The text and the desk must both fit: receipt 2 also has POP in its payer name, but its desk
    // code is 2 and 5311.02 leaves it out.
    EXPECT_EQ(found("pop", "5311.02"), (V{"1"}));
    EXPECT_EQ(found("", "9999"), (V{"1", "2", "3", "4"}));  // selects no desk: text condition only
}

// ---- account sheet ------------------------------------------------------------------------------

ArchiveFolder journal_folder(const FixtureArchive& archive, const std::string& dir, const std::string& year) {
    // The year label is the text the year filter is compared with; it is passed separately from
    // the folder name because the two may differ, as with "cur" and "Curent".
    return ArchiveFolder{.path = archive.path(dir), .year_label = year, .has_journal = true};
}

// The lines differ only in their document number and partner, and the number is the prefix
// followed by a count from 0. A total is therefore the number of lines taken times the amount, and
// a document number shows which line of which journal was taken.
std::vector<LedgerFields> numbered(int count, const std::string& debit, const std::string& credit, double amount,
                                   const std::string& prefix) {
    std::vector<LedgerFields> out;
    for (int i = 0; i < count; ++i) {
        out.push_back({.document_number = prefix + std::to_string(i),
                       .partner_text = "MEMBRU " + std::to_string(i),
                       .debit_account = debit,
                       .credit_account = credit,
                       .amount = amount});
    }
    return out;
}

// The folders are listed newest first and the sheet is filled in that order, so the limit cuts off
// the older lines.
TEST(AccountSheet, LimitFillsFromTheNewestFolderFirst) {
    FixtureArchive archive;
    auto y2021 = numbered(150, "5311.01", "113.01.01", 10.0, "N");
    // This line has 113 on neither side, so it must be passed over without using up room. Inserted
    // at position 3, it moves N3 and the lines after it one place further in the file.
    y2021.insert(y2021.begin() + 3, {.document_number = "OTHER", .debit_account = "5121", .credit_account = "2678"});
    archive.write("2021", "ARHCONT.WOK", fixtures::encode_records(y2021));
    archive.write("2020", "ARHCONT.WOK", fixtures::encode_records(numbered(80, "5311.01", "113.01.02", 1.0, "O")));
    const std::vector<ArchiveFolder> folders = {journal_folder(archive, "2021", "2021"),
                                                journal_folder(archive, "2020", "2020")};

    // The blanks around the symbol are trimmed, and the short symbol also covers the longer ones
    // beneath it, such as 113.01.01.
    auto sheet = search_account_sheet(folders, " 113 ", std::nullopt, std::nullopt, 100);
    ASSERT_TRUE(sheet.has_value());
    EXPECT_EQ(sheet->account, "113");
    ASSERT_EQ(sheet->lines.size(), 100u);
    EXPECT_EQ(sheet->lines.front().document_number, "N0");
    EXPECT_EQ(sheet->lines.back().document_number, "N99");
    EXPECT_EQ(sheet->lines.back().archive_year, "2021");
    EXPECT_EQ(sheet->lines.back().record_index, 100u);  // after the inserted foreign line
    // 100 lines of 10.00 each. The matching symbol is on the credit side only, so the debit total
    // stays zero although the lines have a debit account.
    EXPECT_EQ(sheet->credit_total, Amount::parse("1000"));
    EXPECT_TRUE(sheet->debit_total.is_zero());

    // Room left by a short first folder is filled from the next one.
    auto wide = search_account_sheet(folders, "113", std::nullopt, std::nullopt, 170);
    ASSERT_TRUE(wide.has_value());
    // The first journal gives its 150 matching lines, which leaves room for 20 from the next: O0
    // to O19.
    ASSERT_EQ(wide->lines.size(), 170u);
    EXPECT_EQ(wide->lines[149].document_number, "N149");
    EXPECT_EQ(wide->lines[150].document_number, "O0");
    EXPECT_EQ(wide->lines[169].document_number, "O19");
    // 150 lines of 10 and 20 lines of 1: 1500 + 20 = 1520.
    EXPECT_EQ(wide->credit_total, Amount::parse("1520"));

    // A limit of 0 means no lines; it is neither an error nor a way to ask for an unlimited sheet.
    auto none = search_account_sheet(folders, "113", std::nullopt, std::nullopt, 0);
    ASSERT_TRUE(none.has_value());
    EXPECT_TRUE(none->lines.empty());
}

// A journal that cannot be opened is left out and named; the other folders still count, and a
// folder the year filter or a full sheet never reaches is not opened, so not named.
TEST(AccountSheet, UnopenableJournalIsSkippedAndNamed) {
    FixtureArchive archive;
    archive.write("2021", "ARHCONT.WOK", fixtures::encode_records(numbered(3, "5311.01", "113.01.01", 10.0, "A")));
    // Two records of 82 bytes and 5 bytes over, 169 in all. The size is not a whole number of
    // records, so the journal is refused as a whole and its first two records are not used either.
    fixtures::write_bytes(archive.path("2020") / "ARHCONT.WOK", fixtures::Bytes(82 * 2 + 5));
    archive.write("2019", "ARHCONT.WOK", fixtures::encode_records(numbered(2, "5311.01", "113.01.01", 1.0, "C")));
    const std::vector<ArchiveFolder> folders = {journal_folder(archive, "2021", "2021"),
                                                journal_folder(archive, "2020", "2020"),
                                                journal_folder(archive, "2019", "2019")};

    auto sheet = search_account_sheet(folders, "5311", std::nullopt, std::nullopt, 100);
    ASSERT_TRUE(sheet.has_value());
    EXPECT_EQ(sheet->lines.size(), 5u);
    // Three lines of 10 from 2021 and two of 1 from 2019; the broken journal between them adds
    // nothing and does not end the search.
    EXPECT_EQ(sheet->debit_total, Amount::parse("32"));
    ASSERT_EQ(sheet->skipped.size(), 1u);
    EXPECT_EQ(sheet->skipped[0].path, archive.path("2020") / "ARHCONT.WOK");
    // The whole file was refused, so there is no single record to point at.
    EXPECT_EQ(sheet->skipped[0].record_index, std::nullopt);
    EXPECT_EQ(sheet->skipped[0].error.diagnostic(),
              fmt::format(R"(InvalidFileSize {{ file: "{}", size: 169, expected_record_size: 82 }})",
                          (archive.path("2020") / "ARHCONT.WOK").string()));

    struct Case {
        std::optional<std::string> year;
        std::size_t limit;
        std::size_t skipped;
    };
    // The year 2019 alone never touches the broken journal, while 2020 alone does. With no year, a
    // limit of 3 is filled by the three lines of 2021 and the search stops there; a limit of 4
    // leaves one line to find, so the 2020 journal is tried and named.
    const Case cases[] = {{"2019", 100, 0}, {"2020", 100, 1}, {std::nullopt, 3, 0}, {std::nullopt, 4, 1}};
    for (const Case& c : cases) {
        auto filtered = search_account_sheet(folders, "5311", c.year, std::nullopt, c.limit);
        ASSERT_TRUE(filtered.has_value());
        // "Toate" only labels the case without a year in the failure message; it is not passed to
        // the search.
        EXPECT_EQ(filtered->skipped.size(), c.skipped) << c.year.value_or("Toate") << " limit " << c.limit;
    }
}

// The counted search keeps the same first lines as the plain one and counts and adds up every
// matching line past them, whatever the limit and the number of threads.
TEST(AccountSheet, CountedSearchKeepsTheFirstLinesAndTotalsEveryMatch) {
    FixtureArchive archive;
    archive.write("2021", "ARHCONT.WOK", fixtures::encode_records(numbered(3, "5311.01", "113.01.01", 10.0, "A")));
    fixtures::write_bytes(archive.path("2020") / "ARHCONT.WOK", fixtures::Bytes(82 * 2 + 5));
    // The accounts are swapped compared with 2021, so 113 appears on the debit side here and the
    // two totals can be told apart.
    archive.write("2019", "ARHCONT.WOK", fixtures::encode_records(numbered(4, "113.01.01", "5311.01", 2.5, "C")));
    const std::vector<ArchiveFolder> folders = {journal_folder(archive, "2021", "2021"),
                                                journal_folder(archive, "2020", "2020"),
                                                journal_folder(archive, "2019", "2019")};
    // Three credit lines of 10 from 2021 give 30, and four debit lines of 2.5 from 2019 give 10;
    // the 2020 journal cannot be opened and adds none.
    const SheetTotals every{.lines = 7, .debit = Amount::parse("10"), .credit = Amount::parse("30")};
    // A plain search that filled its sheet opens no later journal, so only the lines and totals compare.
    const auto lines_of = [](LegacyResult<AccountSheet> sheet) {
        if (sheet) sheet->skipped.clear();
        return fixtures::sheet_text(sheet);
    };
    // The limits keep no line, part of the first journal, exactly the first journal, part of the
    // 2019 journal as well, and finally everything.
    for (std::size_t limit : {std::size_t{0}, std::size_t{2}, std::size_t{3}, std::size_t{5}, SIZE_MAX}) {
        for (unsigned threads : {1u, 3u}) {
            const auto plain = search_account_sheet(folders, "113", std::nullopt, std::nullopt, limit, {}, threads);
            const auto counted =
                search_account_sheet_counted(folders, "113", std::nullopt, std::nullopt, limit, {}, threads);
            ASSERT_TRUE(plain && counted);
            EXPECT_EQ(lines_of(counted), lines_of(plain)) << limit << " on " << threads;
            // The totals over every match must not change with the limit: with a limit of 0 the
            // sheet has no lines but still counts 7.
            EXPECT_EQ(counted->every_line, every) << limit << " on " << threads;
            EXPECT_EQ(counted->skipped.size(), 1u) << limit;  // every journal is read, the unopenable one named
        }
    }
}

// The search of every line reports the journals done of those to search, and a cancel between
// journals ends it with the lines of the journals already read.
TEST(AccountSheet, ProgressCountsJournalsAndCancelStopsBetweenThem) {
    FixtureArchive archive;
    archive.write("2021", "ARHCONT.WOK", fixtures::encode_records(numbered(3, "5311.01", "113.01.01", 10.0, "A")));
    archive.write("2020", "ARHCONT.WOK", fixtures::encode_records(numbered(2, "5311.01", "113.01.01", 1.0, "B")));
    archive.write("2019", "ARHCONT.WOK", fixtures::encode_records(numbered(4, "5311.01", "113.01.01", 1.0, "C")));
    const std::vector<ArchiveFolder> folders = {journal_folder(archive, "2021", "2021"),
                                                journal_folder(archive, "2020", "2020"),
                                                journal_folder(archive, "2019", "2019")};
    // Shared between the callback, which sets it, and the search, which reads it through the
    // pointer in the control. It is atomic because the search may run on several threads.
    std::atomic<bool> cancel = false;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> reports;
    WorkControl control{.cancel = &cancel, .progress = [&](std::uint64_t done, std::uint64_t total) {
                            reports.emplace_back(done, total);
                            // Setting the flag inside the report places the cancel at a known
                            // point, after the first journal and before the second, without
                            // depending on timing.
                            if (done == 1) cancel = true;  // the operator cancels once the first is in
                        }};
    // Progress counts the journals merged; a cancelled search merges nothing more, on any number of
    // threads, and returns what it had.
    for (unsigned threads : {1u, 3u}) {
        reports.clear();
        // The callback left the flag set in the previous round; without this reset the next search
        // would start already cancelled.
        cancel = false;
        auto sheet = search_account_sheet(folders, "5311", std::nullopt, std::nullopt, SIZE_MAX, control, threads);
        ASSERT_TRUE(sheet.has_value());
        // Only the three lines of 2021 are there, and the cancelled search still returns a sheet
        // and not an error.
        EXPECT_EQ(sheet->lines.size(), 3u) << threads;
        EXPECT_EQ(reports, (std::vector<std::pair<std::uint64_t, std::uint64_t>>{{1, 3}})) << threads;
    }

    reports.clear();
    cancel = false;
    // The first callback would set the flag again after one journal, so it is replaced by one that
    // only records.
    control.progress = [&](std::uint64_t done, std::uint64_t total) { reports.emplace_back(done, total); };
    auto whole = search_account_sheet(folders, "5311", "2020", std::nullopt, SIZE_MAX, control);
    ASSERT_TRUE(whole.has_value());
    EXPECT_EQ(whole->lines.size(), 2u);
    // The total counts the journals left by the year filter, so it is 1 here and not 3.
    EXPECT_EQ(reports, (std::vector<std::pair<std::uint64_t, std::uint64_t>>{{1, 1}}));
}

// A line with the account on both sides is listed once, but its amount goes into both totals.
TEST(AccountSheet, TransferBetweenDesksCountsOnBothSides) {
    FixtureArchive archive;
    archive.write("2021", "ARHCONT.WOK",
                  fixtures::encode_records(std::vector<LedgerFields>{
                      {.debit_account = "5311.01", .credit_account = "5311.02", .amount = 40.0},
                      {.debit_account = "5311.02", .credit_account = "113.01.01", .amount = 5.0},
                      {.debit_account = "2678", .credit_account = "5311.03", .amount = -2.5},
                      {.debit_account = "5121", .credit_account = "113.01.01", .amount = 1000.0}}));
    auto sheet =
        search_account_sheet({journal_folder(archive, "2021", "2021")}, "5311", std::nullopt, std::nullopt, 1000);
    ASSERT_TRUE(sheet.has_value());
    EXPECT_EQ(sheet->lines.size(), 3u);
    // 40 from the transfer and 5 from the second line.
    EXPECT_EQ(sheet->debit_total, Amount::parse("45"));
    // 40 from the transfer less 2.50: a negative amount keeps its sign and lowers the total. The
    // last line has 5311 on neither side, so its 1000 is left out.
    EXPECT_EQ(sheet->credit_total, Amount::parse("37.50"));
}

TEST(AccountSheet, YearAndPartnerFilters) {
    FixtureArchive archive;
    archive.write("cur", "ARHCONT.WOK",
                  fixtures::encode_records(std::vector<LedgerFields>{{.document_number = "C",
                                                                      .partner_text = "Ştefan Pop 3",
                                                                      .debit_account = "5121",
                                                                      .credit_account = "113"}}));
    // The file name is in lower case here, and the journal must be found all the same.
    archive.write("2021", "arhcont.wok",
                  fixtures::encode_records(std::vector<LedgerFields>{
                      {.document_number = "Y1", .partner_text = "ION POP 1", .debit_account = "113"},
                      {.document_number = "Y2", .partner_text = "ANA DAN 2", .debit_account = "113"}}));
    // The last folder has no journal file and does not set the journal flag; a search that reaches
    // it must still succeed.
    const std::vector<ArchiveFolder> folders = {journal_folder(archive, "cur", "Curent"),
                                                journal_folder(archive, "2021", "2021"),
                                                ArchiveFolder{.path = archive.path("empty"), .year_label = "2020"}};
    auto docs = [&](std::optional<std::string> year, std::optional<std::string> partner) {
        auto sheet = search_account_sheet(folders, "113", year, partner, 1000);
        // The fatal form of this check can only be used in functions that return void, and this
        // lambda returns a list.
        EXPECT_TRUE(sheet.has_value());
        return column(sheet->lines, [](const LedgerLine& l) { return l.document_number; });
    };
    using V = std::vector<std::string>;
    // C has the account on the credit side and Y1 and Y2 on the debit side; either side is enough
    // for a line to be listed.
    EXPECT_EQ(docs(std::nullopt, std::nullopt), (V{"C", "Y1", "Y2"}));
    EXPECT_EQ(docs("Toate", std::nullopt), V{});  // no folder has that label; "every year" is none
    EXPECT_EQ(docs("2021", std::nullopt), (V{"Y1", "Y2"}));
    EXPECT_EQ(docs("Curent", std::nullopt), (V{"C"}));
    EXPECT_EQ(docs("2020", std::nullopt), V{});
    // The partner text is trimmed and compared without regard to case, so " POP " finds both
    // "Ştefan Pop 3" and "ION POP 1".
    EXPECT_EQ(docs(std::nullopt, " POP "), (V{"C", "Y1"}));
    EXPECT_EQ(docs(std::nullopt, "ŞTEFAN"), (V{"C"}));
}

TEST(AccountSheet, EmptySymbolMatchesEveryLineAndNonAsciiSymbolsStillWork) {
    FixtureArchive archive;
    archive.write("2021", "ARHCONT.WOK",
                  fixtures::encode_records(
                      std::vector<LedgerFields>{{.document_number = "1", .debit_account = "ŞA.1", .amount = 1.0},
                                                {.document_number = "2", .credit_account = "ŞA.2", .amount = 2.0},
                                                {.document_number = "3", .amount = 4.0}}));
    const std::vector<ArchiveFolder> folders = {journal_folder(archive, "2021", "2021")};
    auto all = search_account_sheet(folders, "", std::nullopt, std::nullopt, 1000);
    ASSERT_TRUE(all.has_value());
    EXPECT_EQ(all->lines.size(), 3u);
    // The empty symbol matches both sides of each line, even where no account is given, so both
    // totals are 1 + 2 + 4 = 7.
    EXPECT_EQ(all->debit_total, Amount::parse("7"));
    EXPECT_EQ(all->credit_total, Amount::parse("7"));
    auto letters = search_account_sheet(folders, "ŞA", std::nullopt, std::nullopt, 1000);
    ASSERT_TRUE(letters.has_value());
    EXPECT_EQ(letters->lines.size(), 2u);
    // With a symbol given, an amount counts only on the side where it matches: 1 on debit from the
    // first line and 2 on credit from the second. The third line has no accounts and drops out.
    EXPECT_EQ(letters->debit_total, Amount::parse("1"));
    EXPECT_EQ(letters->credit_total, Amount::parse("2"));
}

// ---- registers ----------------------------------------------------------------------------------

TEST(RegisterFilters, GuarantorsAndAccounts) {
    // Each guarantor carries a value in a different searched field besides the name: contract
    // number, CNP or workplace.
    std::vector<GuarantorRecord> guarantors(3);
    guarantors[0].name = "POP ION";
    guarantors[0].contract_number = 4711;
    guarantors[1].name = "DAN ANA";
    guarantors[1].cnp = "2850101123456";
    guarantors[2].name = "X";
    guarantors[2].workplace = "Spitalul Judeţean";
    auto g = [&](std::string_view q) { return column(filter_guarantors(guarantors, q), names); };
    using V = std::vector<std::string>;
    EXPECT_EQ(g("pop"), (V{"POP ION"}));
    // Part of the contract number 4711 is enough; it does not have to equal the query.
    EXPECT_EQ(g("471"), (V{"POP ION"}));
    EXPECT_EQ(g("0101"), (V{"DAN ANA"}));
    EXPECT_EQ(g("JUDEŢEAN"), (V{"X"}));
    EXPECT_EQ(g("").size(), 3u);

    std::vector<AccountRecord> accounts(2);
    accounts[0].code = "5311.01";
    accounts[0].name = "Casa în lei";
    accounts[1].code = "113.01.01";
    accounts[1].name = "Fond Social";
    // An account is found by its code or by its name, and the codes are returned because they
    // identify the two accounts.
    auto a = [&](std::string_view q) {
        return column(filter_accounts(accounts, q), [](const AccountRecord& r) { return r.code; });
    };
    EXPECT_EQ(a("5311"), (V{"5311.01"}));
    EXPECT_EQ(a("FOND"), (V{"113.01.01"}));
    EXPECT_EQ(a("CASA ÎN"), (V{"5311.01"}));
    // The text may stand anywhere in the code, not just at its start, so both 5311.01 and
    // 113.01.01 match.
    EXPECT_EQ(a(".01").size(), 2u);
}

}  // namespace
}  // namespace veltora
