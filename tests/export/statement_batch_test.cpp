// A batch of statements reads the archive once for every member; each of its statements must be
// exactly the one the member's own statement reads for itself.
#include "export/statement_batch.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "export/csv_writer.hpp"
#include "parsers/record_walk.hpp"
#include "support/legacy_writers.hpp"

namespace veltora {
namespace {

namespace fs = std::filesystem;
using fixtures::GuarantorFields;
using fixtures::LedgerFields;
using fixtures::MemberFields;
using fixtures::VoucherFields;

constexpr const char* kWoc = "woc/2021/07";

// Members found by every rule a statement has: guarantors by CNP (the member's padded with
// spaces), by card number and by member code, namesakes sharing lines, a card 0, a fund that
// disagrees with the current year's journal, loans for the first two members only (IMPRUMUT.WOK
// holds two blocks, so the others' reads fail and name no file).
void write_batch_archive(const fixtures::FixtureArchive& archive, bool registers) {
    archive.write(kWoc, "BAZA.WOK",
                  fixtures::encode_records(std::vector<MemberFields>{
                      {.name = "POP ION",
                       .card_number = 7,
                       .fund_balance = 130,
                       .cnp = "1800101123456",
                       .fund_opening_balance = 100},
                      {.name = "POP ION", .card_number = 8, .fund_balance = 99, .fund_opening_balance = 100},
                      {.name = "ANA", .member_code = 41, .card_number = 0, .fund_balance = 5},
                      {.name = "IOANA DAN", .card_number = 12, .cnp = "2900101123456"},
                  }));
    if (registers) {
        archive.write(kWoc, "IMPRUMUT.WOK",
                      {fixtures::encode_loan_block({{.contract_number = 501,
                                                     .principal_balance = 700,
                                                     .principal_initial = 1000,
                                                     .monthly_installment = 50}}),
                       fixtures::encode_loan_block({})});
        archive.write(kWoc, "GIRANT.WOK",
                      fixtures::encode_records(std::vector<GuarantorFields>{
                          {.name = "G CNP", .contract_number = 501, .cnp = "1800101123456"},
                          {.name = "G CARD", .contract_number = 502, .member_ref = 12},
                          {.name = "G CODE", .contract_number = 503, .member_ref = 41},
                          {.name = "G NOBODY", .contract_number = 504},
                          {.name = "G CARD 7", .contract_number = 505, .member_ref = 7},
                      }));
    }
    archive.write(kWoc, "ARHCONT.WOK",
                  fixtures::encode_records(std::vector<LedgerFields>{{"1", "POP ION 7", "5311.01", "113.01.01", 30},
                                                                     {"2", "POP ION", "5311.01", "113.01.01", 4},
                                                                     {"3", "IOANA DAN", "113.01.01", "5311.01", 2},
                                                                     {"4", "ANA 0", "5311.01", "446", 1}}));
    archive.write("woc/2020/12", "ARHCONT.WOK",
                  fixtures::encode_records(std::vector<LedgerFields>{{"10", "POP ION 8", "5311.01", "113.01.01", 12.5},
                                                                     {"11", "DIANA", "5311.01", "446", 3}}));
    archive.write("woc/2020/12", "ACTE.WOK",
                  fixtures::encode_records(std::vector<VoucherFields>{
                      {.receipt_number = "1", .payer_name = "Ioana Dan", .card_reference = "12"}}));
}

std::vector<MemberRecord> members_of(const fs::path& woc) {
    auto file = open_record_file(woc, kMembersFile);
    std::vector<MemberRecord> members;
    for_each_readable_record(*file, [&](std::uint64_t index, std::span<const std::byte> record) {
        members.push_back(decode_member(record, index));
        return WalkStep::Continue;
    });
    return members;
}

// Everything written from a statement: its identity, its table as CSV and its provenance.
std::string written_form(const Statement& statement) {
    std::string out;
    for (const auto& [caption, value] : statement.identity) out += caption + ": " + value + "\n";
    return out + csv_bytes(statement_table(statement)) + provenance_text(statement.provenance);
}

TEST(StatementBatch, EveryStatementIsTheMembersOwnStatement) {
    struct Case {
        bool registers;  // IMPRUMUT.WOK and GIRANT.WOK present
        DateRange range;
        bool loans;  // the loans and guarantors sections asked for
    };
    for (const Case& c :
         {Case{true, {}, true}, Case{true, {"01.01.2021", ""}, true}, Case{true, {}, false}, Case{false, {}, true}}) {
        SCOPED_TRACE(::testing::Message()
                     << "registers " << c.registers << " from " << c.range.start_text << " loans " << c.loans);
        fixtures::FixtureArchive archive;
        write_batch_archive(archive, c.registers);
        const fs::path woc = archive.path(kWoc);
        StatementRequest request{
            .woc_dir = woc, .fir_dir = archive.path("FIR"), .range = c.range, .archives = discover_woc_archives(woc)};
        request.sections.loans = c.loans;
        const auto now = std::chrono::system_clock::now();
        for (unsigned threads : {1u, 3u}) {
            const StatementBatch batch(request, members_of(woc), {}, threads);
            ASSERT_EQ(batch.size(), 4u);
            for (std::size_t i = 0; i < batch.size(); ++i) {
                StatementRequest own = request;
                own.member_index = i;
                const auto expected = build_statement(own, now);
                const auto got = batch.statement(i, now, {});
                ASSERT_TRUE(expected && got);
                EXPECT_EQ(written_form(*got), written_form(*expected)) << "member " << i << " threads " << threads;
            }
        }
    }
    // The fixture reaches what it is meant to: guarantors by each rule, a fund that disagrees, a loan.
    fixtures::FixtureArchive archive;
    write_batch_archive(archive, true);
    const fs::path woc = archive.path(kWoc);
    const StatementBatch batch({.woc_dir = woc, .archives = discover_woc_archives(woc)}, members_of(woc), {}, 2);
    const std::string first = written_form(*batch.statement(0, std::chrono::system_clock::now(), {}));
    for (const char* said : {"G CNP", "G CARD 7", "501", "Verificare fond social"}) {
        EXPECT_NE(first.find(said), std::string::npos) << said;
    }
    EXPECT_NE(written_form(*batch.statement(2, std::chrono::system_clock::now(), {})).find("G CODE"),
              std::string::npos);
    EXPECT_NE(written_form(*batch.statement(3, std::chrono::system_clock::now(), {})).find("G CARD"),
              std::string::npos);
}

}  // namespace
}  // namespace veltora
