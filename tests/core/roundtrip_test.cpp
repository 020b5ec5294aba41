// The fixture writers and the program's readers agree on every record layout, and the sample
// archive generator writes archives that decode completely.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>

#include <fmt/format.h>
#include <sys/wait.h>

#include "analysis/classification.hpp"
#include "encoding/legacy_fields.hpp"
#include "encoding/unicode.hpp"
#include "parsers/archive_discovery.hpp"
#include "parsers/dataset.hpp"
#include "parsers/fir/receipt_template.hpp"
#include "parsers/ledger_line.hpp"
#include "parsers/loan_record.hpp"
#include "parsers/member_record.hpp"
#include "parsers/record_file.hpp"
#include "parsers/registers.hpp"
#include "parsers/voucher_record.hpp"
#include "support/legacy_writers.hpp"

namespace veltora {
namespace {

namespace fs = std::filesystem;
using fixtures::FixtureArchive;

// Expected amounts are parsed from decimal text, so no binary rounding enters the expected side of
// a comparison.
Amount lei(const char* text) { return Amount::parse(text); }

// Throws instead of asserting, because the fatal gtest assertions return without a value and so
// work only in void functions. gtest reports the exception as a failure of the running test, and
// callers get a usable file without checking a result.
RecordFile open_or_fail(const fs::path& dir, const char* name, std::uint64_t size) {
    auto file = open_record_file(dir, name, size);
    // The inner parentheses matter: `name + ": "` would add two character pointers, which does not
    // compile.
    if (!file) throw std::runtime_error(name + (": " + file.error().diagnostic()));
    return std::move(*file);
}

// ---- Writers against readers -------------------------------------------------------------------

TEST(WriterRoundTripTest, Windows1250ByteForEveryCharacterTheDecoderGives) {
    // Each byte is wrapped in letters so that white-space bytes (0xA0) survive the trim.
    for (int byte = 0x20; byte <= 0xFF; ++byte) {
        // DEL is the one byte from 0x20 upwards that the round trip leaves out.
        if (byte == 0x7F) continue;
        const std::string stored = {'A', static_cast<char>(byte), 'B'};
        // Bytes to which windows-1250 assigns no character, such as 0x81, are in the range too. To
        // come back unchanged, each byte must decode to a character that no other byte gives; one
        // shared replacement character would fail here.
        const std::string decoded = decode_legacy_text(std::as_bytes(std::span(stored)));
        EXPECT_EQ(fixtures::to_windows1250(decoded), stored) << "byte " << byte << " decoded as " << decoded;
    }
}

TEST(WriterRoundTripTest, TextsThatWindows1250CannotHold) {
    struct Case {
        const char* utf8;
        const char* read_back;
    };
    const Case cases[] = {
        {"ŞTEFĂNESCU ŢICU ÂÎ", "ŞTEFĂNESCU ŢICU ÂÎ"},  // cedilla forms are stored as they are
        {"ȘTEFAN", "?TEFAN"},                          // comma below has no byte
        {"日本", "??"},
        {"\xC3", "?"},  // malformed UTF-8
    };
    for (const auto& c : cases) {
        // 26 bytes is the width of a member's name field, and the text is read back over that
        // whole width, padding included.
        fixtures::Bytes record(26);
        fixtures::put_text(record, 0, 26, c.utf8);
        EXPECT_EQ(decode_legacy_text(record), c.read_back) << c.utf8;
    }
}

// The amount a reader must give for a double written with at most two decimals.
Amount amount_of(double value) { return Amount::parse(fmt::format("{:.2f}", value)); }

// Writes three members and compares what the reader gives with the very fields that were written,
// so a field at a wrong offset or with a wrong width on either side shows up. The first member
// sets the fields to distinct values, which keeps a swap of two fields from passing unnoticed; the
// other two leave most of them at their defaults.
TEST(WriterRoundTripTest, MembersReadBackFieldByField) {
    const std::vector<fixtures::MemberFields> members = {
        {.name = "ŢĂRANU LĂCRĂMIOARA-ŞTEFANA",  // exactly 26 characters: no terminator needed
         .secondary_name = "fostă MUREŞAN",
         .member_code = 90017,
         .card_number = 4090,
         .fund_balance = 12345.67,
         .loan_approved = 15000,
         .loan_principal_balance = 7500.5,
         .loan_interest_total = 1230.25,
         .loan_interest_unpaid = -12.34,
         .occupation = "lăcătuş mecanic",
         .salary_section_code = "CHM01",
         .address_street = "Str. Mărăşeşti nr. 12, bl. 4, sc. B, ap. 17",
         .id_series = "XC",
         .id_number = 4294967295u,
         .id_issued_by = "SPCLEP Oneşti",
         .id_issued_on = "12.03.2015",
         .address_town = "Târgu Ocna",
         .address_county = "Bacău",
         .cnp = "2850101045678",
         .employer = "S.C. CHIMCOMB ONEŞTI S.A.",
         .fund_opening_balance = 0.01,
         .loan_slot_offset = fixtures::loan_slot_offset(1, 2),
         .monthly_contribution = 150},
        {.name = "POPESCU ION", .cnp_raw = 123456789.0},  // card 0, no CNP, no loan slot
        {.name = "  NUME CU SPAŢII  ", .cnp_raw = 9e12},
    };
    FixtureArchive archive;
    archive.write("woc", "BAZA.WOK", fixtures::encode_records(members));
    const RecordFile file = open_or_fail(archive.path("woc"), "BAZA.WOK", kMembersFile.record_size);
    // Stops here on a wrong count, since the loop below takes its bounds from the input and not
    // from the file.
    ASSERT_EQ(file.record_count(), members.size());

    for (std::size_t i = 0; i < members.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& in = members[i];
        const auto out = read_member(file, i);
        ASSERT_TRUE(out) << out.error().diagnostic();
        // The reader trims the name: the third member is written with two spaces on either side
        // and comes back as "NUME CU SPAŢII".
        EXPECT_EQ(out->name, unicode::trim(in.name));
        EXPECT_EQ(out->secondary_name, in.secondary_name);
        EXPECT_EQ(out->member_code, in.member_code);
        EXPECT_EQ(out->card_number, in.card_number);
        // Amounts hold two decimals, so the written double is first formatted to two decimals and
        // then parsed; 7500.5 is expected as 7500.50.
        EXPECT_EQ(out->fund_balance, amount_of(in.fund_balance));
        EXPECT_EQ(out->loan_approved, amount_of(in.loan_approved));
        EXPECT_EQ(out->loan_principal_balance, amount_of(in.loan_principal_balance));
        EXPECT_EQ(out->loan_interest_total, amount_of(in.loan_interest_total));
        EXPECT_EQ(out->loan_interest_unpaid, amount_of(in.loan_interest_unpaid));
        EXPECT_EQ(out->occupation, in.occupation);
        EXPECT_EQ(out->salary_section_code, in.salary_section_code);
        EXPECT_EQ(out->address_street, in.address_street);
        EXPECT_EQ(out->id_series, in.id_series);
        // The first member's number is 4294967295, the largest 32-bit unsigned value. A signed or
        // narrower read would not return it.
        EXPECT_EQ(out->id_number, in.id_number);
        EXPECT_EQ(out->id_issued_by, in.id_issued_by);
        EXPECT_EQ(out->id_issued_on, in.id_issued_on);
        EXPECT_EQ(out->address_town, in.address_town);
        EXPECT_EQ(out->address_county, in.address_county);
        EXPECT_EQ(out->employer, in.employer);
        EXPECT_EQ(out->fund_opening_balance, amount_of(in.fund_opening_balance));
        EXPECT_EQ(out->loan_slot_offset, in.loan_slot_offset);
        EXPECT_EQ(out->monthly_contribution, amount_of(in.monthly_contribution));
        EXPECT_EQ(out->record_index, i);
        // Records follow each other from byte 0 with no header before them, so the offset is the
        // index times the record size.
        EXPECT_EQ(out->file_offset, i * kMembersFile.record_size);
    }
    // The CNP is checked outside the loop because the input gives it either as text or as a raw
    // number. Its stored number becomes text only when it looks like a CNP: 123456789 has nine
    // digits and reads as empty, while 9e12 has thirteen and gives "9000000000000".
    EXPECT_EQ(read_member(file, 0)->cnp, "2850101045678");
    EXPECT_EQ(read_member(file, 1)->cnp, "");
    EXPECT_EQ(read_member(file, 2)->cnp, "9000000000000");
}

// The writer cuts a text to its field and raises no error. The 30-character name keeps its first
// 26 characters, up to Z, and the four-character series keeps three. The secondary name is checked
// because it would show the rest of the name if the cut failed.
TEST(WriterRoundTripTest, TextsLongerThanTheFieldAreCutToIt) {
    FixtureArchive archive;
    archive.write("woc", "BAZA.WOK",
                  {fixtures::encode_member({.name = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123", .id_series = "XCZ9"})});
    const auto member = read_member(open_or_fail(archive.path("woc"), "BAZA.WOK", kMembersFile.record_size), 0);
    ASSERT_TRUE(member);
    EXPECT_EQ(member->name, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    EXPECT_EQ(member->secondary_name, "");  // the cut name does not run into the next field
    EXPECT_EQ(member->id_series, "XCZ");
}

// Covers both ways to reach a loan: the whole block of a member by index, and a single slot by its
// byte offset in the file. Three slots of the second block are filled, but only two of them count
// as used, and both ways must agree on that.
TEST(WriterRoundTripTest, LoanBlocksAndSlotsAtMemberOffsets) {
    const fixtures::LoanSlotFields running{.contract_number = 1207,
                                           .start_date = {15, 3, 2019},
                                           .installment_count = 36,
                                           .principal_balance = 4000,
                                           .principal_initial = 12000,
                                           .principal_repaid = 8000,
                                           .interest_total = 1440.5,
                                           .interest_paid = 960.34,
                                           .monthly_installment = 333.33,
                                           .end_date = {15, 3, 2022}};
    // Has terms and a principal of one hundredth, which is enough to be a used slot even with
    // contract number 0. Its dates are unreadable on purpose: a bad date must leave the date empty
    // and not drop the loan.
    const fixtures::LoanSlotFields old{.contract_number = 0,  // used although numbered 0
                                       .start_date = {30, 2, 2014},
                                       .installment_count = 12,
                                       .principal_initial = 0.01,
                                       .end_date = {1, 1, 2036}};
    // Carries a contract number and a valid start date but no terms or amounts. It must be left
    // out, so neither the number nor the start date is enough to make a slot count as used.
    const fixtures::LoanSlotFields annulled{.contract_number = 999, .start_date = {1, 1, 2020}};
    FixtureArchive archive;
    archive.write(
        "woc", "IMPRUMUT.WOK",
        {fixtures::encode_loan_block({}), fixtures::encode_loan_block_at({{1, old}, {3, running}, {23, annulled}})});
    const RecordFile file = open_or_fail(archive.path("woc"), "IMPRUMUT.WOK", kLoansFile.record_size);

    // A block without any used slot is a successful read with an empty list, not an error. Members
    // without loans depend on this.
    const auto none = read_member_loans(file, 0);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->loans.empty());

    const auto block = read_member_loans(file, 1);
    ASSERT_TRUE(block) << block.error().diagnostic();
    // Block 1 belongs to the second member and starts right after the first block, so its offset
    // is one record size.
    EXPECT_EQ(block->block_offset, kLoansFile.record_size);
    ASSERT_EQ(block->loans.size(), 2u);
    const LoanRecord& first = block->loans[0];
    // The slot index is the position within the block, not in the returned list: unused slot 0 is
    // skipped, but the first loan still reports 1 and the next one 3.
    EXPECT_EQ(first.slot_index, 1u);
    EXPECT_EQ(first.contract_number, 0u);
    EXPECT_EQ(first.start_date, std::nullopt);  // 30.02 is no date
    EXPECT_EQ(first.end_date, std::nullopt);    // 2036 is past the window
    EXPECT_EQ(first.principal_initial, lei("0.01"));

    const LoanRecord& second = block->loans[1];
    EXPECT_EQ(second.slot_index, 3u);
    // Slots are packed from the start of the block, so slot 3 begins three slot sizes into it. The
    // offset is counted from the start of the file, the same base that read_loan_at takes.
    EXPECT_EQ(second.file_offset, kLoansFile.record_size + 3 * kLoanSlotSize);
    EXPECT_EQ(second.contract_number, 1207u);
    // The fixture gives dates as day, month, year, while LegacyDate takes year, month, day.
    EXPECT_EQ(second.start_date, (LegacyDate{2019, 3, 15}));
    EXPECT_EQ(second.end_date, (LegacyDate{2022, 3, 15}));
    EXPECT_EQ(second.installment_count, 36);
    EXPECT_EQ(second.principal_balance, lei("4000"));
    EXPECT_EQ(second.principal_initial, lei("12000"));
    EXPECT_EQ(second.principal_repaid, lei("8000"));
    EXPECT_EQ(second.interest_total, lei("1440.50"));
    EXPECT_EQ(second.interest_paid, lei("960.34"));
    EXPECT_EQ(second.monthly_installment, lei("333.33"));

    // Reads through the offset a member record would store, and must arrive at the same slot as
    // the block read above.
    const auto at_offset = read_loan_at(file, static_cast<std::uint64_t>(fixtures::loan_slot_offset(1, 3)));
    ASSERT_TRUE(at_offset);
    // The result has two layers: the outer one says whether the read worked, the inner one whether
    // the slot is used. Both must hold before the loan is dereferenced.
    ASSERT_TRUE(at_offset->has_value());
    EXPECT_EQ((*at_offset)->contract_number, 1207u);
    EXPECT_EQ((*at_offset)->slot_index, 3u);
    // Slot 23 holds the annulled loan. The read itself succeeds and the inner value is empty,
    // which is the same verdict as in the block read.
    const auto empty_slot = read_loan_at(file, static_cast<std::uint64_t>(fixtures::loan_slot_offset(1, 23)));
    ASSERT_TRUE(empty_slot);
    EXPECT_FALSE(empty_slot->has_value());
}

TEST(WriterRoundTripTest, AccountsAndGuarantors) {
    // The first account adds up: 1845.20 + 98765.43 - 97000.01 = 3610.62. The second sets a
    // closing balance and no other amount, so the reader has to return the stored balance and not
    // work it out from the other columns.
    const std::vector<fixtures::AccountFields> accounts = {
        {.code = "5311.01",
         .kind = 'A',
         .name = "Casieria centrală",
         .opening_debit = 1845.2,
         .opening_credit = 0,
         .turnover_debit = 98765.43,
         .turnover_credit = 97000.01,
         .closing_balance = 3610.62},
        {.code = "113.01.01", .kind = 0xC3, .name = "Cotizaţii lunare membri", .closing_balance = -182450}};
    // "DEPOUL C.F.R. ADJUD" is 19 characters, the full width of the workplace field, so the reader
    // must stop at the field's end without a terminator. The second guarantor has no CNP and a
    // reference of 0, which are ordinary content for the reader and not errors.
    const std::vector<fixtures::GuarantorFields> guarantors = {
        {.name = "BĂLAN ŞERBAN",
         .contract_number = 1207,
         .member_ref = 4090,
         .occupation = "electrician",
         .workplace = "DEPOUL C.F.R. ADJUD",
         .cnp = "1790312045671"},
        {.name = "NEAGU ANA", .contract_number = 1208, .member_ref = 0}};
    FixtureArchive archive;
    const fs::path woc = archive.path("woc");
    archive.write("woc", "CONTURI.WOK", fixtures::encode_records(accounts));
    archive.write("woc", "GIRANT.WOK", fixtures::encode_records(guarantors));

    const RecordFile account_file = open_or_fail(woc, "CONTURI.WOK", kAccountsFile.record_size);
    const auto cash = read_account(account_file, 0);
    ASSERT_TRUE(cash);
    EXPECT_EQ(cash->code, "5311.01");
    EXPECT_EQ(cash->kind, "A");
    EXPECT_EQ(cash->name, "Casieria centrală");
    EXPECT_EQ(cash->opening_debit, lei("1845.20"));
    EXPECT_EQ(cash->opening_credit, lei("0"));
    EXPECT_EQ(cash->turnover_debit, lei("98765.43"));
    EXPECT_EQ(cash->turnover_credit, lei("97000.01"));
    EXPECT_EQ(cash->closing_balance, lei("3610.62"));
    const auto fund = read_account(account_file, 1);
    ASSERT_TRUE(fund);
    EXPECT_EQ(fund->kind, "Ã");  // the kind byte is Latin-1, not windows-1250
    EXPECT_EQ(fund->name, "Cotizaţii lunare membri");
    EXPECT_EQ(fund->closing_balance, lei("-182450"));

    const RecordFile guarantor_file = open_or_fail(woc, "GIRANT.WOK", kGuarantorsFile.record_size);
    const auto first = read_guarantor(guarantor_file, 0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->name, "BĂLAN ŞERBAN");
    EXPECT_EQ(first->contract_number, 1207u);
    EXPECT_EQ(first->member_ref, 4090u);
    EXPECT_EQ(first->occupation, "electrician");
    EXPECT_EQ(first->workplace, "DEPOUL C.F.R. ADJUD");
    EXPECT_EQ(first->cnp, "1790312045671");
    EXPECT_EQ(first->record_index, 0u);
    const auto second = read_guarantor(guarantor_file, 1);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->cnp, "");
    EXPECT_EQ(second->member_ref, 0u);
}

// Covers the values the reader derives as well as the stored ones: the date, the label of the
// document kind and the card number each come from more than one field or need interpreting.
TEST(WriterRoundTripTest, Vouchers) {
    struct Case {
        fixtures::VoucherFields fields;
        // The first date wins when it is readable, then the second, and "-" stands for neither. In
        // the first case 06.07.2021 is the first date and 05.07.2021 the second; in the last case
        // day 32 and month 13 rule out both.
        const char* date_text;
        const char* kind_label;
        // Taken from the card reference, or from the payer's name when the reference is empty, as
        // with "DASCĂLU ANDREI 17". From "F 12 7" the first run of digits counts, giving 12 and
        // not 127 or 7.
        std::optional<std::uint32_t> card_number;
    };
    const Case cases[] = {
        {{.receipt_number = "1523",
          .payer_name = "POPESCU ION",
          .card_reference = "4090",
          .operation_text = "INC. COTIZATIE",
          .second_date = {5, 7, 2021},
          .desk_code = 1,
          .document_code = "Chi",
          .first_date = {6, 7, 2021},
          .cashier = "ŢM"},
         "06.07.2021",
         "Chitanță Încasare",
         4090},
        {{.receipt_number = "DP12",
          .payer_name = "DASCĂLU ANDREI 17",
          .operation_text = "PL. AJUTOR DECES",
          .second_date = {5, 7, 2021},
          .desk_code = 2,
          .document_code = "PL"},
         "05.07.2021",
         "Dispoziție de Plată",
         17},  // first date empty: the second one dates it
        {{.receipt_number = "NC3",
          .payer_name = "CASIERIA",
          .card_reference = "F 12 7",
          .operation_text = "DEPUNERE NUMERAR",
          .second_date = {32, 0, 0},
          .desk_code = 3,
          .document_code = "NC",
          .first_date = {0, 13, 2021}},
         "-",
         "Voucher / Notă Contabilă",
         12},
    };
    std::vector<fixtures::Bytes> records;
    // The fields sit inside the cases, so the records are encoded one at a time, in case order.
    // Record i therefore belongs to case i in the loop below.
    for (const auto& c : cases) records.push_back(fixtures::encode_voucher(c.fields));
    FixtureArchive archive;
    archive.write("woc", "ACTE.WOK", records);
    const RecordFile file = open_or_fail(archive.path("woc"), "ACTE.WOK", kVouchersFile.record_size);

    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.fields.receipt_number);
        const auto v = read_voucher(file, i);
        ASSERT_TRUE(v) << v.error().diagnostic();
        EXPECT_EQ(v->receipt_number, c.fields.receipt_number);
        // The payer's name stays whole even when the card number was taken from it: the second
        // case still ends in 17. Ledger lines differ here, as their partner name loses the number.
        EXPECT_EQ(v->payer_name, c.fields.payer_name);
        EXPECT_EQ(v->card_reference, c.fields.card_reference);
        EXPECT_EQ(v->operation_text, c.fields.operation_text);
        EXPECT_EQ(v->cashier, c.fields.cashier);
        EXPECT_EQ(v->desk_code, c.fields.desk_code);
        EXPECT_EQ(v->date_text, c.date_text);
        EXPECT_EQ(v->kind_label, c.kind_label);
        EXPECT_EQ(v->card_number, c.card_number);
        EXPECT_EQ(v->file_offset, i * kVouchersFile.record_size);
    }
}

// Goes through open_archive instead of a plain record file, because a ledger line also carries the
// year of its archive. The three lines vary what the reader derives: with and without a card
// number, and with cash or bank on either side.
TEST(WriterRoundTripTest, LedgerLines) {
    const std::vector<fixtures::LedgerFields> lines = {
        {.document_number = "1523",
         .partner_text = "AJUTOR NASTERE ŞERBAN CĂTĂLIN 50",  // all 32 bytes
         .debit_account = "116",
         .credit_account = "5311.02",
         .amount = 1350},
        {.document_number = "NC21",
         .partner_text = "RIDICARE NUMERAR DIN BANCĂ",
         .debit_account = "5311.01",
         .credit_account = "5121",
         .amount = 32110.99},
        {.document_number = "123456789012",
         .partner_text = "ROŞU FLORIN 40",
         .debit_account = "5121",
         .credit_account = "113.01.01",
         .amount = -0.5},
    };
    FixtureArchive archive;
    const fs::path path = archive.write("woc/2021/07", "ARHCONT.WOK", fixtures::encode_records(lines));
    // The year is a label passed in by the caller, and each line read from this journal reports it
    // as its archive year.
    const auto journal = open_archive(path, "2021");
    ASSERT_TRUE(journal) << journal.error().diagnostic();

    struct Expected {
        // The number that ends the partner text. It is empty for "RIDICARE NUMERAR DIN BANCĂ",
        // whose name then is the whole text; from "ROŞU FLORIN 40" the card is 40 and the name
        // "ROŞU FLORIN".
        std::optional<std::uint32_t> card;
        const char* name;
        // A cash account on the debit side names the desk, and on the credit side it names the
        // desk with "Plată" in front. In the second line cash is debited and the bank credited,
        // and the cash desk is the one shown.
        const char* desk;
        Amount amount;
    };
    const Expected expected[] = {
        {50, "AJUTOR NASTERE ŞERBAN CĂTĂLIN", "Plată Casieria Secție (5311.02)", lei("1350")},
        {std::nullopt, "RIDICARE NUMERAR DIN BANCĂ", "Casieria Centrală (5311.01)", lei("32110.99")},
        {40, "ROŞU FLORIN", "Bancă (5121)", lei("-0.50")},
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Tells a failing check which line it belongs to, as the same checks run for all three.
        SCOPED_TRACE(i);
        const auto line = read_ledger_line(*journal, i);
        ASSERT_TRUE(line) << line.error().diagnostic();
        EXPECT_EQ(line->document_number, lines[i].document_number);
        EXPECT_EQ(line->partner_text, lines[i].partner_text);
        EXPECT_EQ(line->debit_account, lines[i].debit_account);
        EXPECT_EQ(line->credit_account, lines[i].credit_account);
        EXPECT_EQ(line->amount, expected[i].amount);
        EXPECT_EQ(line->card_number, expected[i].card);
        EXPECT_EQ(line->partner_name, expected[i].name);
        EXPECT_EQ(line->cash_desk_label, expected[i].desk);
        EXPECT_EQ(line->archive_year, "2021");
        EXPECT_EQ(line->file_offset, i * kJournalFile.record_size);
    }
}

// ---- The generated small sample ----------------------------------------------------------------

#ifdef VELTORA_SAMPLE_TOOL

int run_sample_tool(const std::string& arguments) {
    // The arguments reach the shell as given, so callers put their own quotes around paths. Output
    // is thrown away, and tests judge a run by its exit code and the files it leaves.
    const std::string command = fmt::format("'{}' {} >/dev/null 2>&1", VELTORA_SAMPLE_TOOL, arguments);
    const int status = std::system(command.c_str());
    // An exit code has to be unpacked from the wait status. If the shell did not exit normally the
    // result is -1, which no real exit code from 0 to 255 can equal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Reads the stream buffer directly in binary mode, so white space and line ends are kept as they
// are. A file that cannot be opened gives an empty string, not an error.
std::string file_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Every file below `root`, relative path -> bytes.
std::map<std::string, std::string> tree_bytes(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        // Keys are relative to the root, so that two archives written to different folders can
        // compare equal. Only regular files are entered; an empty directory goes unnoticed.
        if (entry.is_regular_file()) files[fs::relative(entry.path(), root).string()] = file_bytes(entry.path());
    }
    return files;
}

// Everything the readers give for the small sample, read once for the whole suite.
struct DecodedSample {
    std::vector<ArchiveFolder> folders;
    // Members, loans, accounts and guarantors come from the newest month only, unlike the vouchers
    // and lines below.
    std::vector<MemberRecord> members;
    std::vector<MemberLoans> loans;  // one per member, same order
    std::vector<AccountRecord> accounts;
    std::vector<GuarantorRecord> guarantors;
    std::vector<VoucherRecord> vouchers;  // of every folder
    std::vector<LedgerLine> lines;        // of every folder
    std::vector<std::string> errors;      // every record that failed to read
};

class SmallSampleTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite. The results are static because gtest creates a
    // new fixture object for every test. If the tool fails, the assertion returns early and
    // nothing is decoded, so the order is fixed: create the folder, generate into it, then decode.
    static void SetUpTestSuite() {
        archive_ = new FixtureArchive;
        sample_ = new DecodedSample;
        ASSERT_EQ(run_sample_tool(fmt::format("--size small --out '{}'", archive_->root().string())), 0);
        decode_all(archive_->root(), *sample_);
    }
    static void TearDownTestSuite() {
        delete sample_;
        delete archive_;
    }

    template <class T>
    static void collect(LegacyResult<T> result, std::vector<T>& out, std::vector<std::string>& errors,
                        const std::string& where) {
        if (result)
            out.push_back(std::move(*result));
        else
            errors.push_back(where + ": " + result.error().diagnostic());
    }

    // Works in two passes: first the journal and vouchers of every discovered folder, then the
    // four registers of 2021/07. A journal or voucher file that does not open is noted as an
    // error, while a register that does not open throws through open_or_fail and ends the setup.
    static void decode_all(const fs::path& root, DecodedSample& s) {
        s.folders = discover_archives(root / "woc");
        for (const ArchiveFolder& folder : s.folders) {
            const std::string where = folder.path.string();
            auto journal = open_archive(archive_file_path(folder.path, kJournalFile), folder.year_label);
            if (!journal) s.errors.push_back(where + " ARHCONT.WOK: " + journal.error().diagnostic());
            // The test of `journal` inside the condition skips the loop when the file did not
            // open; its error has been recorded just above.
            for (std::uint64_t i = 0; journal && i < journal->file.record_count(); ++i) {
                collect(read_ledger_line(*journal, i), s.lines, s.errors, where + " ARHCONT.WOK");
            }
            auto acts = open_record_file(folder.path, "ACTE.WOK", kVouchersFile.record_size);
            if (!acts) s.errors.push_back(where + " ACTE.WOK: " + acts.error().diagnostic());
            for (std::uint64_t i = 0; acts && i < acts->record_count(); ++i) {
                collect(read_voucher(*acts, i), s.vouchers, s.errors, where + " ACTE.WOK");
            }
        }
        const fs::path woc = root / "woc" / "2021" / "07";
        const RecordFile members = open_or_fail(woc, "BAZA.WOK", kMembersFile.record_size);
        const RecordFile loans = open_or_fail(woc, "IMPRUMUT.WOK", kLoansFile.record_size);
        const RecordFile accounts = open_or_fail(woc, "CONTURI.WOK", kAccountsFile.record_size);
        const RecordFile guarantors = open_or_fail(woc, "GIRANT.WOK", kGuarantorsFile.record_size);
        for (std::uint64_t i = 0; i < members.record_count(); ++i) {
            // Block i of the loan file belongs to member i, so one loop bounded by the member
            // count reads both. The two lists stay in step only while no read fails, since a
            // failed one adds an entry to the errors and none to its list.
            collect(read_member(members, i), s.members, s.errors, "BAZA.WOK");
            collect(read_member_loans(loans, i), s.loans, s.errors, "IMPRUMUT.WOK");
        }
        for (std::uint64_t i = 0; i < accounts.record_count(); ++i) {
            collect(read_account(accounts, i), s.accounts, s.errors, "CONTURI.WOK");
        }
        for (std::uint64_t i = 0; i < guarantors.record_count(); ++i) {
            collect(read_guarantor(guarantors, i), s.guarantors, s.errors, "GIRANT.WOK");
        }
    }

    // Raw pointers, owned by the suite: set in SetUpTestSuite and deleted in TearDownTestSuite.
    static FixtureArchive* archive_;
    static DecodedSample* sample_;
};
FixtureArchive* SmallSampleTest::archive_ = nullptr;
DecodedSample* SmallSampleTest::sample_ = nullptr;

TEST_F(SmallSampleTest, FoldersAreDiscoveredNewestFirst) {
    const auto& folders = sample_->folders;
    // Fatal, because the checks below index the three folders directly.
    ASSERT_EQ(folders.size(), 3u);
    const fs::path woc = archive_->root() / "woc";
    EXPECT_EQ(folders[0].path, woc / "2021" / "07");
    EXPECT_EQ(folders[1].path, woc / "2021" / "06");
    // December 2020 comes after June 2021, so the year outranks the month in the ordering.
    EXPECT_EQ(folders[2].path, woc / "2020" / "12");
    EXPECT_EQ(folders[0].year_label, "2021");
    EXPECT_EQ(folders[2].year_label, "2020");
    EXPECT_EQ(folders[1].month_label, "06");
    EXPECT_EQ(folders[2].month_label, "12");
    EXPECT_TRUE(folders[0].has_members);
    for (const auto& folder : folders) {
        EXPECT_TRUE(folder.has_journal) << folder.path;
        EXPECT_TRUE(folder.has_vouchers) << folder.path;
        // The addresses are compared to ask whether this is the first folder: only the newest one
        // may hold the member register. This works because the loop variable is a reference into
        // the same vector.
        EXPECT_EQ(folder.has_members, &folder == &folders[0]) << folder.path;
    }
}

TEST_F(SmallSampleTest, EveryRecordOfEveryFileDecodes) {
    // The streamed part is evaluated only when the check fails, which is when the list has an
    // entry, so front() is never called on an empty list.
    EXPECT_TRUE(sample_->errors.empty()) << sample_->errors.front();
    EXPECT_EQ(sample_->members.size(), 40u);
    EXPECT_EQ(sample_->loans.size(), sample_->members.size());  // one loan block per member
    EXPECT_GE(sample_->accounts.size(), 20u);
    EXPECT_FALSE(sample_->guarantors.empty());
    EXPECT_GE(sample_->lines.size(), 200u);
    EXPECT_LE(sample_->lines.size(), 1000u);
    EXPECT_GE(sample_->vouchers.size(), 100u);
    // The receipt template is not part of DecodedSample, so it is loaded here from the FIR folder
    // next to woc.
    const auto fir = load_receipt_template(archive_->root() / "FIR");
    ASSERT_TRUE(fir.has_value());
    EXPECT_GE(fir->fields.size(), 15u);
}

// Follows the references between the files: member to loan slot, guarantor to borrower and
// contract, and journal line or voucher to member. The map from card number to member position
// built first serves all the later lookups.
TEST_F(SmallSampleTest, MembersLoansAndGuarantorsHangTogether) {
    std::map<std::uint32_t, std::size_t> member_of_card;
    for (std::size_t i = 0; i < sample_->members.size(); ++i) {
        // emplace keeps the first entry for a repeated card number, so a duplicate makes the map
        // smaller than the member list and fails the size check below. Card number 0 is treated
        // like any other, so at most one member may have it.
        member_of_card.emplace(sample_->members[i].card_number, i);
    }
    EXPECT_EQ(member_of_card.size(), sample_->members.size()) << "card numbers are unique";

    // Opened again because the file used during setup was local to decode_all.
    const RecordFile loans = open_or_fail(archive_->root() / "woc/2021/07", "IMPRUMUT.WOK", kLoansFile.record_size);
    for (std::size_t i = 0; i < sample_->members.size(); ++i) {
        const MemberRecord& member = sample_->members[i];
        const auto& used = sample_->loans[i].loans;
        SCOPED_TRACE(member.name);
        // A negative offset means the member has no loan, and then the block must hold no used
        // slot either. The branch also keeps a negative value away from the unsigned cast below.
        if (member.loan_slot_offset < 0) {
            EXPECT_TRUE(used.empty());
            continue;
        }
        ASSERT_FALSE(used.empty());
        const auto first = read_loan_at(loans, static_cast<std::uint64_t>(member.loan_slot_offset));
        ASSERT_TRUE(first && first->has_value());
        EXPECT_EQ((*first)->file_offset, used.front().file_offset);  // points at the first used slot
        for (const LoanRecord& loan : used) {
            EXPECT_TRUE(loan.start_date.has_value());
            EXPECT_TRUE(loan.end_date.has_value());
            // Holds exactly, without a tolerance, because amounts are compared and not doubles;
            // 12000 borrowed with 8000 repaid must leave 4000.
            EXPECT_EQ(loan.principal_initial, loan.principal_repaid + loan.principal_balance);
        }
    }

    for (const GuarantorRecord& g : sample_->guarantors) {
        SCOPED_TRACE(g.name);
        // In the sample the reference is the borrower's card number. The position found leads to
        // that member's loans, one of which must bear the guaranteed contract number.
        const auto borrower = member_of_card.find(g.member_ref);
        ASSERT_NE(borrower, member_of_card.end());
        const auto& used = sample_->loans[borrower->second].loans;
        EXPECT_TRUE(
            std::ranges::any_of(used, [&](const LoanRecord& l) { return l.contract_number == g.contract_number; }));
    }

    // Journal lines and documents name members by card number.
    for (const LedgerLine& line : sample_->lines) {
        // Movements without a card number are passed over; a number that is present must belong to
        // a known member.
        if (line.card_number) {
            EXPECT_TRUE(member_of_card.contains(*line.card_number)) << line.partner_text;
        }
    }
    for (const VoucherRecord& v : sample_->vouchers) {
        if (v.card_number) {
            EXPECT_TRUE(member_of_card.contains(*v.card_number)) << v.payer_name;
        }
    }
}

TEST_F(SmallSampleTest, EveryKindOfMovementOccurs) {
    // Sets gather each distinct label once, however many lines give it, which makes them
    // comparable with the full lists below.
    std::set<std::string> deposits, aids, flows, desks, kinds, dates;
    for (const LedgerLine& line : sample_->lines) {
        // The three classifiers are asked independently, so one line may add to several sets. A
        // line that a classifier does not recognise adds nothing to its set.
        if (auto label = classify_fund_deposit(line)) deposits.insert(*label);
        if (auto label = classify_aid(line)) aids.insert(*label);
        if (auto flow = classify_cash_flow(line)) flows.insert(flow->direction + " " + flow->explanation);
        desks.insert(line.cash_desk_label);
    }
    std::set<int> desk_codes;
    for (const VoucherRecord& v : sample_->vouchers) {
        kinds.insert(v.kind_label);
        desk_codes.insert(v.desk_code);
        // Only "-" is ever inserted, so this set is empty exactly when every document has a
        // readable date.
        if (v.date_text == "-") dates.insert(v.date_text);
    }
    // Comparing whole sets works both ways: a label the sample no longer produces fails the test,
    // and so does one that is not listed. The same goes for the aids, desks, kinds and desk codes.
    EXPECT_EQ(deposits,
              (std::set<std::string>{"Cotizație Fond Social Lunar (113.01.01)", "Fond Social Ocazional (113.01.02)",
                                     "Dobândă Bonificată Fond (113.02)", "Depunere Fond Social (113)"}));
    EXPECT_EQ(aids, (std::set<std::string>{"Ajutor în Caz de Deces (Fond 114)", "Ajutor Naștere Copil (Fond 116)",
                                           "Ajutor Social Nerambursabil"}));
    EXPECT_EQ(desks, (std::set<std::string>{"Casieria Centrală (5311.01)", "Casieria Secție (5311.02)",
                                            "Casieria Teren (5311.03)", "Plată Casieria Centrală (5311.01)",
                                            "Plată Casieria Secție (5311.02)", "Plată Casieria Teren (5311.03)",
                                            "Bancă (5121)", "-"}));
    for (const char* flow :
         {"Încasare (Cash-In) Depunere Cotizație Fond Social", "Încasare (Cash-In) Rambursare Principal Împrumut",
          "Încasare (Cash-In) Plată Dobândă Împrumut", "Încasare (Cash-In) Încasare Tranzacție Diversă",
          "Plată (Cash-Out) Restituire / Retragere Fond Social", "Plată (Cash-Out) Plată Ajutor de Deces",
          "Plată (Cash-Out) Plată Ajutor Social / Naștere", "Plată (Cash-Out) Plată Decontare"}) {
        // Only the presence of these flows is required, so further combinations may occur. Each
        // entry is a direction and an explanation joined by one space, as built in the loop above.
        EXPECT_TRUE(flows.contains(flow)) << flow;
    }
    EXPECT_EQ(kinds, (std::set<std::string>{"Chitanță Încasare", "Dispoziție de Plată", "Voucher / Notă Contabilă"}));
    EXPECT_EQ(desk_codes, (std::set<int>{1, 2, 3}));
    // A document without a readable date is a fault the audit reports: only a sample asked to
    // plant faults holds one.
    EXPECT_TRUE(dates.empty()) << "no document without a readable date";
}

TEST_F(SmallSampleTest, HoldsTheOddRecordsOfARealArchive) {
    const auto& members = sample_->members;
    EXPECT_TRUE(std::ranges::any_of(members, [](const MemberRecord& m) { return m.cnp.empty(); }));
    // Card numbers are unique in the sample, so together the two tests leave exactly one member
    // without a card.
    EXPECT_TRUE(std::ranges::any_of(members, [](const MemberRecord& m) { return m.card_number == 0; }));
    EXPECT_TRUE(std::ranges::any_of(members, [](const MemberRecord& m) { return m.secondary_name.empty(); }));
    EXPECT_TRUE(std::ranges::any_of(members, [](const MemberRecord& m) { return !m.secondary_name.empty(); }));
    EXPECT_TRUE(std::ranges::any_of(members, [](const MemberRecord& m) { return m.loan_slot_offset == -1; }));
    // Looks for the UTF-8 lead bytes 0xC4 and 0xC5, which begin Ă, Ş and Ţ. Letters led by 0xC3,
    // such as Â and Î, do not count.
    EXPECT_TRUE(std::ranges::any_of(members, [](const MemberRecord& m) {
        return m.name.find_first_of("\xC4\xC5") != std::string::npos;  // a letter such as Ă, Ş or Ţ
    }));
    EXPECT_TRUE(std::ranges::any_of(sample_->guarantors, [](const GuarantorRecord& g) { return g.cnp.empty(); }));
}

// Loads the same month through load_dataset, which takes the template folder separately, and holds
// its counts against the records that the setup read one by one.
TEST_F(SmallSampleTest, TheViewerDatasetLoadsFromTheCurrentMonth) {
    const fs::path woc = archive_->root() / "woc/2021/07";
    const LegacyDataset dataset = load_dataset(woc, archive_->root() / "FIR");
    EXPECT_EQ(dataset.members.size(), 40u);
    EXPECT_EQ(dataset.accounts.size(), sample_->accounts.size());
    EXPECT_EQ(dataset.guarantors.size(), sample_->guarantors.size());
    EXPECT_FALSE(dataset.member_contracts.empty());
    EXPECT_TRUE(dataset.receipt_template.has_value());
}

TEST(SampleToolTest, SameSeedSameBytesOtherSeedOtherArchive) {
    FixtureArchive archive;
    const fs::path first = archive.path("first"), again = archive.path("again"), other = archive.path("other");
    ASSERT_EQ(run_sample_tool(fmt::format("--size small --out '{}'", first.string())), 0);
    ASSERT_EQ(run_sample_tool(fmt::format("--size small --out '{}'", again.string())), 0);
    ASSERT_EQ(run_sample_tool(fmt::format("--size small --seed 7 --out '{}'", other.string())), 0);
    const auto bytes = tree_bytes(first);
    // Six files in the newest month, two in each of two older months and one template: 6 + 4 + 1 =
    // 11.
    EXPECT_EQ(bytes.size(), 11u);  // six legacy files now, two in each older month, chitanta.xml
    // Compared inside EXPECT_TRUE so that a mismatch does not print the binary content of whole
    // archives.
    EXPECT_TRUE(bytes == tree_bytes(again));
    // Equal archives for equal seeds would also come from a tool that ignores the seed; the
    // differing member file rules that out.
    EXPECT_NE(bytes.at("woc/2021/07/BAZA.WOK"), tree_bytes(other).at("woc/2021/07/BAZA.WOK"));
}

TEST(SampleToolTest, RefusesToWriteOverAnArchiveAndRejectsBadArguments) {
    FixtureArchive archive;
    const std::string out = archive.root().string();
    ASSERT_EQ(run_sample_tool(fmt::format("--size small --out '{}'", out)), 0);
    const auto before = tree_bytes(archive.root());
    // Another seed would give other bytes, so a run that overwrote the files despite returning 1
    // is caught by the comparison below. Exit code 1 stands for the refusal, and 2 for the bad
    // arguments further down.
    EXPECT_EQ(run_sample_tool(fmt::format("--size small --seed 3 --out '{}'", out)), 1);
    EXPECT_TRUE(before == tree_bytes(archive.root()));
    EXPECT_EQ(run_sample_tool(fmt::format("--size huge --out '{}/x'", out)), 2);
    // The whole text must be a number: "12x" is rejected and not read as 12.
    EXPECT_EQ(run_sample_tool(fmt::format("--size small --seed 12x --out '{}/x'", out)), 2);
    EXPECT_EQ(run_sample_tool("--size small"), 2);
    // Both bad runs named this folder as their output, so its absence shows that arguments are
    // checked before anything is created.
    EXPECT_FALSE(fs::exists(archive.root() / "x"));
}

#endif  // VELTORA_SAMPLE_TOOL

}  // namespace
}  // namespace veltora
