/*
 * Holds two fast lookups to slow, plain ones that give the same answer. NameIndex reports where
 * any of many names occurs in a text and is compared with a substring search per name.
 * MemberBuckets goes through the archive once when built, and card(i) then reads the records noted
 * for that member; the result must equal what build_member_card finds by walking the archive for
 * that member alone. Cards are turned into text for the comparison. The files are still needed
 * after construction, which the last test uses by shortening one between the two steps.
 */
#include "analysis/member_buckets.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "analysis/name_index.hpp"
#include "support/legacy_writers.hpp"

namespace veltora {
namespace {

namespace fs = std::filesystem;
using fixtures::FixtureArchive;
using fixtures::LedgerFields;
using fixtures::VoucherFields;

// ---- NameIndex --------------------------------------------------------------------------------

std::vector<std::uint32_t> found_in(const NameIndex& index, std::string_view text) {
    std::vector<std::uint32_t> found;
    // The callback runs once per occurrence, so a name that occurs twice is listed twice. Sorting
    // removes any dependence on the order of the calls.
    index.find_in(text, [&](std::uint32_t n) { found.push_back(n); });
    std::sort(found.begin(), found.end());
    return found;
}

TEST(NameIndex, FindsEveryNameThatOccursAsBytesAndOnlyThose) {
    // Names inside names, sharing prefixes and suffixes, repeated, empty, and multi-byte.
    const std::vector<std::string> names = {"ana", "ioana", "oan", "ana", "", "dana", "ştefan", "an", "ioan pop"};
    const NameIndex index(names);
    struct Case {
        std::string text;
        std::vector<std::uint32_t> found;  // sorted, one entry per occurrence
    };
    // "anana" holds "ana" at 0 and 2, overlapping, and the list has two equal names, so 0 and 3
    // both appear twice. The empty name, number 4, is never reported. "stefan" finds just "an",
    // because bytes are compared and ş is not treated as s.
    const Case cases[] = {
        {"ioana", {0, 1, 2, 3, 7}},
        {"dana 5", {0, 3, 5, 7}},
        {"anana", {0, 0, 3, 3, 7, 7}},
        {"ioan pope", {2, 7, 8}},
        {"ştefan ţăran", {6, 7, 7}},
        {"stefan", {7}},
        {"", {}},
        {"xyz", {}},
        {"a", {}},
    };
    for (const auto& c : cases) {
        // The lists written by hand are checked first, so a mistake shared by the index and the
        // search below would still show.
        EXPECT_EQ(found_in(index, c.text), c.found) << c.text;
        // The same as a plain substring search for each name, counted per occurrence.
        std::vector<std::uint32_t> naive;
        for (std::uint32_t n = 0; n < names.size(); ++n) {
            if (names[n].empty()) continue;
            // Going on from p + 1 rather than past the match keeps overlapping occurrences.
            for (auto p = c.text.find(names[n]); p != std::string::npos; p = c.text.find(names[n], p + 1)) {
                naive.push_back(n);
            }
        }
        std::sort(naive.begin(), naive.end());
        EXPECT_EQ(found_in(index, c.text), naive) << c.text;
    }
}

// ---- Cards from buckets against the card's own walk ---------------------------------------------

MemberRecord member(std::string name, std::uint32_t card, std::uint64_t index) {
    MemberRecord m;
    m.name = std::move(name);
    m.card_number = card;
    m.record_index = index;
    return m;
}

// Everything a card holds, as text, so two cards compare field by field with a readable diff.
std::string card_text(const MemberCard& card) {
    // The lists are written in the card's own order, so two cards with the same rows in a
    // different order do not compare equal. A field not added here is not compared at all.
    std::string out = card.member_name + "|" + std::to_string(card.card_number) + "\n";
    for (const auto& d : card.fund_deposits)
        out += "dep " + d.document_number + " " + d.label + " " + d.amount.to_string() + "\n";
    for (const auto& a : card.aids)
        out += "aid " + a.document_number + " " + a.label + " " + a.amount.to_string() + "\n";
    for (const auto& c : card.cash_flows) {
        out += "cash " + c.document_number + " " + c.direction + " " + c.paid_in.to_string() + " " +
               c.paid_out.to_string() + "\n";
    }
    for (const auto& v : card.receipts)
        out += "doc " + v.receipt_number + " " + v.payer_name + " " + v.card_reference + "\n";
    for (const auto& l : card.ledger_lines) {
        out += "line " + std::to_string(l.record_index) + " " + l.archive_year + " " + l.partner_text + " " +
               l.amount.to_string() + "\n";
    }
    // The counts of rows left out are part of the text: two cards may show the same rows and still
    // disagree on how many matched.
    out += "left out " + std::to_string(card.fund_deposits_left_out) + " " + std::to_string(card.aids_left_out) + " " +
           std::to_string(card.cash_flows_left_out) + " " + std::to_string(card.receipts_left_out) + " " +
           std::to_string(card.ledger_lines_left_out) + "\n";
    out += "totals " + card.total_fund_deposits.to_string() + " " + card.total_aids.to_string() + " " +
           card.total_paid_in.to_string() + " " + card.total_paid_out.to_string() + "\n";
    for (const auto& s : card.skipped) {
        // A dash marks a source skipped without a record number, such as a file that could not be
        // opened, as opposed to a single lost record.
        out += "skipped " + s.path.string() + " " + (s.record_index ? std::to_string(*s.record_index) : "-") + " " +
               s.error.message() + "\n";
    }
    for (const auto& f : card.files_read) out += "read " + f.string() + "\n";
    return out;
}

// The folders hold paths into the archive, so the three parts are kept together and the struct
// must outlive the cards read from it.
struct BucketArchive {
    FixtureArchive archive;
    std::vector<ArchiveFolder> folders;
    std::vector<MemberRecord> members;
};

// Members the rules find in every way: the same card twice, a name inside other names, names only
// the name rule finds, blank and empty names, card 0, the largest card, diacritics in lower and
// upper case, and a member whose lines run past the row cap.
void write_bucket_archive(BucketArchive& a) {
    // The last argument repeats the position in the list, so buckets.card(i) and a.members[i]
    // speak of the same member.
    a.members = {member("POPESCU ION", 7, 0),
                 member("POPESCU IONELA", 7, 1),
                 member("ANA", 12, 2),
                 member("IOANA", 0, 3),
                 member("   ", 33, 4),
                 member("", 4294967295u, 5),
                 member("  Ştefan Ţăran ", 99, 6),
                 member("DANA", 5, 7),
                 member("NIMENI", 177, 8),
                 member("NIMENI", 178, 9)};
    // No row says which member it belongs to; the member's own walk decides that. The texts try
    // the hard places for numbers: card 7 beside 17, 177 and 717, with letters attached, with
    // leading zeros and with a plus sign. 4294967296 is one above the largest card number and does
    // not fit in 32 bits.
    std::vector<LedgerFields> old_lines = {
        {.document_number = "1",
         .partner_text = "POPESCU ION 17",
         .debit_account = "5311.01",
         .credit_account = "113.01.01",
         .amount = 100},
        {.document_number = "2",
         .partner_text = "POPESCU IONELA 7",
         .debit_account = "5311.01",
         .credit_account = "113.01.01",
         .amount = 50.25},
        {.document_number = "3", .partner_text = "IOANA 0"},
        {.document_number = "4", .partner_text = "REF7B"},
        {.document_number = "5", .partner_text = "NR 177 SI 717"},
        {.document_number = "6", .partner_text = "GHEORGHE 0007"},
        {.document_number = "7", .partner_text = "AVANS +7"},
        {.document_number = "8", .partner_text = "ştefan ţăran"},
        {.document_number = "9", .partner_text = "ŞTEFAN ŢĂRAN 12"},
        {.document_number = "10", .partner_text = "X 4294967295"},
        {.document_number = "11", .partner_text = "X 99999999999 4294967296"},
        {.document_number = "12", .partner_text = "ANAANA 00"},
        {.document_number = "13", .partner_text = "   "},
        {.document_number = "14", .partner_text = ""},
        {.document_number = "15",
         .partner_text = "nimeni 178",
         .debit_account = "5311.01",
         .credit_account = "446",
         .amount = 3},
    };
    // Past the row cap for DANA (and so for ANA, whose name it holds).
    for (std::size_t i = 0; i < kCardRowCap + 3; ++i) {
        // The numbers run from 0 to 49 and start again, so these rows also contain the card
        // numbers 0, 5, 7, 12 and 33 of the listed members. A row can thus concern one member by
        // name and another by number.
        old_lines.push_back({.document_number = "D" + std::to_string(i),
                             .partner_text = "DANA " + std::to_string(i % 50),
                             .debit_account = "5311.01",
                             .credit_account = "113.01.01",
                             .amount = 1.5});
    }
    a.archive.write("arhiva/2020/12", "ARHCONT.WOK", fixtures::encode_records(old_lines));
    // Name and number are spread over two fields on purpose: the first voucher has its numbers
    // only in card_reference, the second only in payer_name.
    a.archive.write("arhiva/2020/12", "ACTE.WOK",
                    fixtures::encode_records(std::vector<VoucherFields>{
                        {.receipt_number = "1", .payer_name = "ALTUL", .card_reference = "F 12 7"},
                        {.receipt_number = "2", .payer_name = "ALTUL 0007", .card_reference = ""},
                        {.receipt_number = "3", .payer_name = "Ioana Pop", .card_reference = "70"},
                        {.receipt_number = "4", .payer_name = "ştefan ţăran", .card_reference = "99"},
                        {.receipt_number = "5", .payer_name = "", .card_reference = "0"},
                        {.receipt_number = "6", .payer_name = "   ", .card_reference = "33 12"},
                    }));
    a.archive.write(
        "arhiva/2021/03", "ARHCONT.WOK",
        fixtures::encode_records(std::vector<LedgerFields>{{.document_number = "20", .partner_text = "POPESCU ION 7"},
                                                           {.document_number = "21", .partner_text = "DANA"}}));
    a.archive.write("arhiva/1999/01", "ARHCONT.WOK",
                    fixtures::encode_records(
                        std::vector<LedgerFields>{{.document_number = "30", .partner_text = "POPESCU ION 7"}}));
    auto folder = [&](const std::string& relative, const std::string& year, bool vouchers) {
        // A journal is promised for each folder, while the voucher flag is set per folder. The
        // 1999 folder has no voucher file and says so, unlike 2021/03.
        return ArchiveFolder{
            .path = a.archive.path(relative), .year_label = year, .has_journal = true, .has_vouchers = vouchers};
    };
    // 2021/03 says it has documents but holds none: every card names the file it could not open.
    a.folders = {folder("arhiva/1999/01", "1999", false), folder("arhiva/2020/12", "2020", true),
                 folder("arhiva/2021/03", "2021", true)};
}

TEST(MemberBuckets, EveryCardEqualsTheMembersOwnWalkOnAnyThreadsAndPeriod) {
    BucketArchive a;
    write_bucket_archive(a);
    // The bounds are written as full dates, as a bare year or left empty, alone and together,
    // since both ways of building a card must read them alike.
    const DateRange ranges[] = {{"", ""}, {"01.01.2020", "31.12.2021"}, {"2021", ""}, {"", "1999"}};
    for (const DateRange& range : ranges) {
        // The number of threads may change how the work is split but not one character of a card,
        // including the order of its rows.
        for (unsigned threads : {1u, 3u}) {
            const MemberBuckets buckets(a.members, range, a.folders, {}, threads);
            ASSERT_EQ(buckets.size(), a.members.size());
            for (std::size_t i = 0; i < a.members.size(); ++i) {
                const MemberCard own = build_member_card(a.members[i], range, a.folders, {}, 1);
                EXPECT_EQ(card_text(buckets.card(i)), card_text(own))
                    << "member " << i << " range " << range.start_text << "-" << range.end_text << " threads "
                    << threads;
            }
        }
    }
    // The fixture does reach what it is meant to: past the cap, same card twice, a missing file.
    const MemberBuckets buckets(a.members, {}, a.folders);
    // Two empty cards would also be equal, so these lines make sure the comparison above had
    // something to compare. Member 2, ANA, passes the cap only through rows naming DANA.
    EXPECT_GT(buckets.card(7).ledger_lines_left_out, 0u);
    EXPECT_GT(buckets.card(2).ledger_lines_left_out, 0u);
    EXPECT_FALSE(buckets.card(1).ledger_lines.empty());
    EXPECT_FALSE(buckets.card(6).receipts.empty());
    EXPECT_FALSE(buckets.card(0).skipped.empty());
}

TEST(MemberBuckets, RecordsLostAfterTheWalkAreNamedOneByOneAndTheRestIsRead) {
    // Positions close together are read in one call; a file cut short after the walk fails that
    // call, and each position is then read alone, so every lost record is named by its index.
    BucketArchive a;
    write_bucket_archive(a);
    // The buckets must be built while the journal is still whole. Built after the cut, they would
    // never know of the lost records and nothing would be reported.
    const MemberBuckets buckets(a.members, {"01.01.2020", "31.12.2020"}, a.folders);
    const std::size_t dana = 7;
    // This card is read before the cut and serves as the measure for the one read after it.
    const MemberCard whole = buckets.card(dana);
    const std::uint64_t cut = 100;  // records of 2020/12 that stay
    const fs::path journal = a.archive.path("arhiva/2020/12") / "ARHCONT.WOK";
    std::size_t kept = 0;
    // Adds one for each listed row whose record number is below the cut. The long run of DANA rows
    // starts at record 15, so records 15 to 99 of it survive.
    for (const auto& line : whole.ledger_lines) kept += line.record_index < cut;
    // Rows beyond the cap count too, because the card after the cut has to account for them as
    // well.
    const std::size_t in_2020 = whole.ledger_lines.size() + whole.ledger_lines_left_out;  // the period is 2020
    ASSERT_GT(kept, 0u);
    // The cut must fall in the middle of the member's rows; otherwise the checks below would pass
    // with nothing lost.
    ASSERT_GT(in_2020, kept);
    // Cutting at a whole number of records leaves no partial one, so a record is either fully
    // readable or gone.
    std::filesystem::resize_file(journal, cut * kJournalFile.record_size);

    const MemberCard after = buckets.card(dana);
    EXPECT_EQ(after.ledger_lines.size(), kept);
    std::vector<std::uint64_t> lost;
    for (const SkippedSource& s : after.skipped) {
        // Sources skipped as whole files carry no record number and stay out of this list.
        if (s.path == journal && s.record_index) lost.push_back(*s.record_index);
    }
    // Rows read plus records named as lost must add up to the full count, so none vanishes
    // silently.
    EXPECT_EQ(lost.size(), in_2020 - kept);
    EXPECT_TRUE(std::ranges::all_of(lost, [&](std::uint64_t r) { return r >= cut; }));
    // The search looks for a neighbour pair where the left number is not smaller. Both 120, 120
    // and 121, 120 would be found, so finding none means strictly rising numbers.
    EXPECT_TRUE(std::ranges::adjacent_find(lost, std::greater_equal<>()) == lost.end()) << "each once, in order";
}

}  // namespace
}  // namespace veltora
