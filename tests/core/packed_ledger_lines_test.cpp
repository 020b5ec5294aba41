// Packed journal lines give back every field of the lines packed, across chunks and text blocks,
// and the packed sheet search keeps exactly the lines and totals of the counted one.
#include "analysis/packed_ledger_lines.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/searches.hpp"
#include "support/legacy_writers.hpp"
#include "support/scan_text.hpp"

namespace veltora {
namespace {

LedgerLine line_of(std::string document, std::string partner, std::optional<std::uint32_t> card, std::string year,
                   std::uint64_t record) {
    LedgerLine line;
    line.document_number = std::move(document);
    // Must run before the next statement, which moves partner away. With a card the text becomes
    // the name, a space and the number; without one it is the name alone.
    line.partner_text = partner + (card ? " " + std::to_string(*card) : std::string());
    line.partner_name = std::move(partner);
    line.card_number = card;
    line.debit_account = "5311.01";
    line.credit_account = "113.01.01";
    // The record number is added to a fixed 12.34, so neighbouring lines differ in amount: record
    // 5 carries 17.34. A value returned from the wrong line then shows up.
    line.amount = Amount::parse("12.34") + Amount::parse(std::to_string(record));
    line.cash_desk_label = record % 2 ? "Casieria Centrală" : "";
    line.archive_year = std::move(year);
    line.record_index = record;
    line.file_offset = record * 82;
    return line;
}

TEST(PackedLedgerLines, EveryFieldComesBackAcrossChunksAndTextBlocks) {
    std::vector<LedgerLine> lines;
    // 70,000 lines of some 60 bytes of text: two chunks of lines and several blocks of text.
    for (std::uint64_t i = 0; i < 70000; ++i) {
        const auto card = i % 5 ? std::optional<std::uint32_t>(4090) : std::nullopt;
        lines.push_back(
            line_of("NC-" + std::to_string(i), i % 3 ? "ȘERBĂNESCU ȚUȚU" : "", card, i < 40000 ? "2021" : "Curent", i));
    }
    // Only the name is replaced. partner_text was built earlier by line_of and keeps its short
    // value, which the last check relies on.
    lines[7].partner_name = std::string(300, 'x');  // past a field's 255 bytes: clipped, never past its own
    lines[9].amount = Amount::parse("79228162514264337593543950335");  // a mantissa past 64 bits
    lines[65537].amount = lines[9].amount + Amount::parse("1");        // the overflow mark
    lines[11].amount = Amount::parse("-0.07");
    const PackedLedgerLines packed(lines);
    ASSERT_EQ(packed.size(), lines.size());
    for (std::size_t i : {0uz, 1uz, 9uz, 11uz, 65535uz, 65536uz, 65537uz, 69999uz}) {
        EXPECT_EQ(fixtures::ledger_line_text(packed.line(i)), fixtures::ledger_line_text(lines[i])) << i;
    }
    EXPECT_EQ(packed.partner_name(7), std::string(255, 'x'));
    // The line right after the clipped one: its text must not have been disturbed by the 300-byte
    // name.
    EXPECT_EQ(packed.document_number(8), "NC-8");
    EXPECT_EQ(packed.archive_year(69999), "Curent");
    EXPECT_EQ(packed.card_number(5), std::nullopt);
    EXPECT_TRUE(packed.amount(65537).overflowed());
    EXPECT_EQ(packed.partner_text(7), lines[7].partner_text);
}

// Builds entries that each have 113.01.01 on one side, on the credit side for even numbers and on
// the debit side for odd ones, so a search for 113 meets both. The amounts grow by 1.25, giving
// 3.75 for entry 3.
std::vector<fixtures::LedgerFields> journal(int count, const std::string& prefix) {
    std::vector<fixtures::LedgerFields> out;
    for (int i = 0; i < count; ++i) {
        out.push_back({.document_number = prefix + std::to_string(i),
                       .partner_text = "POPESCU ION " + std::to_string(i),
                       .debit_account = i % 2 ? "113.01.01" : "5311.01",
                       .credit_account = i % 2 ? "5311.01" : "113.01.01",
                       .amount = 1.25 * i});
    }
    return out;
}

TEST(PackedLedgerLines, PackedSearchKeepsTheLinesAndTotalsOfTheCountedOne) {
    fixtures::FixtureArchive archive;
    archive.write("2021", "ARHCONT.WOK", fixtures::encode_records(journal(40, "A")));
    archive.write("2020", "ARHCONT.WOK", fixtures::encode_records(journal(25, "B")));
    std::vector<ArchiveFolder> folders;
    for (const char* year : {"2021", "2020"}) {
        folders.push_back(ArchiveFolder{.path = archive.path(year), .year_label = year, .has_journal = true});
    }
    // The two folders hold 40 + 25 = 65 entries, so the limits cover nothing kept, a part of the
    // first folder, more than the first folder alone, and no cut at all.
    for (std::size_t limit : {std::size_t{0}, std::size_t{10}, std::size_t{50}, SIZE_MAX}) {
        auto counted = search_account_sheet_counted(folders, "113", std::nullopt, std::nullopt, limit);
        auto packed = search_account_sheet_packed(folders, "113", std::nullopt, std::nullopt, limit);
        ASSERT_TRUE(counted && packed);
        // Has to hold before the loop below, which appends the unpacked lines to this same vector
        // so that sheet_text can print both results alike.
        EXPECT_TRUE(packed->lines.empty());
        EXPECT_EQ(packed->every_line, counted->every_line) << limit;
        if (packed->packed) {
            for (std::size_t i = 0; i < packed->packed->size(); ++i) packed->lines.push_back(packed->packed->line(i));
        }
        EXPECT_EQ(fixtures::sheet_text(packed), fixtures::sheet_text(counted)) << limit;
    }
}

}  // namespace
}  // namespace veltora
