// The database export on archives written from field values: what each row holds, which rows link
// to which (and which must not), a file of a bad size listed and skipped, the CNP policy, a cancel
// that leaves nothing behind. Read back through SQLite itself.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <string>

#include "export/cnp_policy.hpp"
#include "export/database_export.hpp"
#include "export/database_rows.hpp"
#include "export/database_schema.hpp"
#include "export/sqlite_database.hpp"
#include "support/legacy_writers.hpp"

namespace veltora {
namespace {

namespace fs = std::filesystem;
namespace fx = veltora::fixtures;

// The answer of a one-column query, each row as text ("NULL" for NULL), joined by '|'.
std::string query(const fs::path& database, const std::string& sql) {
    auto db = SqliteDatabase::open_read_only(database);
    // A failure comes back as text instead of stopping the test, so the caller's EXPECT_EQ prints
    // the reason in place of the rows it expected.
    if (!db) return "open failed: " + db.error().message;
    auto statement = db->prepare(sql);
    if (!statement) return "prepare failed: " + statement.error().message;
    std::string answer;
    for (;;) {
        auto row = statement->step();
        if (!row) return "step failed: " + row.error().message;
        // A step that succeeds but yields false marks the end of the rows. A query with no rows
        // therefore answers with an empty string.
        if (!*row) break;
        // The separator goes in only once the answer holds text, so a first row of empty text
        // leaves no trace: rows "" and "a" read as "a".
        if (!answer.empty()) answer += '|';
        answer += statement->column_null(0) ? std::string("NULL") : statement->column_text(0);
    }
    return answer;
}

// Builds one small archive in its constructor; GoogleTest makes a new object for each test, so no
// test sees another's files. Seven files are written in two month folders, one of them cut short,
// and export_to turns them into a database that query() reads back. The expected values in the
// tests are worked out from the fields given here, so a changed field changes them too.
class DatabaseExport : public ::testing::Test {
protected:
    DatabaseExport() {
        // Card 7 is held by two members, so nothing may link to either by that card.
        archive_.write(
            "woc/2021/07", "BAZA.WOK",
            fx::encode_records(std::vector<fx::MemberFields>{
                {.name = "POPESCU ION",
                 .card_number = 4090,
                 .fund_balance = 1234.5,
                 .id_issued_on = "12.03.2015",
                 .cnp = "1850101123456",
                 .monthly_contribution = 0.125},
                {.name = "ŞTEFĂNESCU ANA", .card_number = 7, .fund_balance = -15.25, .id_issued_on = "31.02.2015"},
                {.name = "IONESCU DAN", .card_number = 7}}));
        // Blocks pair with members by position: block 0 goes with member 0, and the two empty
        // blocks hold positions 1 and 2 so that contract 900 lands in block 3, beyond the three
        // members. Contract 501 is put in slot 2, not 0, so that a lost slot number would show.
        // Its end date, 30 February, exists as text but not as a calendar date.
        archive_.write("woc/2021/07", "IMPRUMUT.WOK",
                       {fx::encode_loan_block_at({{2,
                                                   {.contract_number = 501,
                                                    .start_date = {15, 3, 2021},
                                                    .principal_initial = 5000,
                                                    .end_date = {30, 2, 2023}}}}),
                        fx::encode_loan_block({}), fx::encode_loan_block({}),
                        // A block past the last member: its loan has no member.
                        fx::encode_loan_block({{.contract_number = 900, .principal_initial = 10}})});
        // Guarantors are tied to loans by contract number: 501 is the loan in slot 2 above, while
        // no loan has 777.
        archive_.write("woc/2021/07", "GIRANT.WOK",
                       fx::encode_records(std::vector<fx::GuarantorFields>{
                           {.name = "GIRANT UNU", .contract_number = 501, .cnp = "2900215400123"},
                           {.name = "GIRANT DOI", .contract_number = 777}}));
        // The card is the number that ends the partner text. The three lines cover a card with one
        // holder (4090), one with two holders (7) and one with none (55). The third has 5311.01 on
        // the credit side, so it is the one line that counts as cash going out.
        archive_.write("woc/2021/07", "ARHCONT.WOK",
                       fx::encode_records(std::vector<fx::LedgerFields>{{.document_number = "12",
                                                                         .partner_text = "POPESCU ION 4090",
                                                                         .debit_account = "5311.01",
                                                                         .credit_account = "113.01.01",
                                                                         .amount = 50.5},
                                                                        {.document_number = "13",
                                                                         .partner_text = "ANA 7",
                                                                         .debit_account = "5311.01",
                                                                         .credit_account = "113.01.01",
                                                                         .amount = 20},
                                                                        {.document_number = "14",
                                                                         .partner_text = "NIMENI 55",
                                                                         .debit_account = "114",
                                                                         .credit_account = "5311.01",
                                                                         .amount = 100}}));
        archive_.write("woc/2021/07", "ACTE.WOK",
                       fx::encode_records(std::vector<fx::VoucherFields>{{.receipt_number = "12",
                                                                          .card_reference = "4090",
                                                                          .document_code = "Chi",
                                                                          .first_date = {5, 7, 2021}}}));
        // The same member in an older folder that has no BAZA.WOK: the link of this line has to
        // reach the member record in 2021/07.
        archive_.write("woc/2020/12", "ARHCONT.WOK",
                       fx::encode_records(std::vector<fx::LedgerFields>{{.document_number = "1",
                                                                         .partner_text = "POPESCU ION 4090",
                                                                         .debit_account = "5311.01",
                                                                         .credit_account = "113.01.01",
                                                                         .amount = 10}}));
        // Three bytes short of a whole record: refused whole, as every reader refuses it.
        const fs::path cut = archive_.write("woc/2020/12", "ACTE.WOK", {fx::encode_voucher({.receipt_number = "1"})});
        // The whole record is 157 bytes, so 154 remain, the size_bytes that the test of the
        // refused file expects.
        fs::resize_file(cut, fs::file_size(cut) - 3);
    }

    // Runs the export over the fixture's archive. Failures are returned, not asserted, because
    // some tests expect one.
    ExportResult<DatabaseExportSummary> export_to(const fs::path& target, CnpPolicy policy = CnpPolicy::Full,
                                                  const WorkControl& control = {}) const {
        const fs::path woc = archive_.root() / "woc/2021/07";
        // Only 2021/07 is named; 2020/12 has to come from this discovery, and the tests count on
        // its journal line and its cut file.
        const std::vector<ArchiveFolder> archives = discover_woc_archives(woc);
        const DatabaseExportRequest request{
            .woc_dir = woc, .fir_dir = archive_.root() / "FIR", .archives = archives, .cnp_policy = policy};
        // The places are built from the same folders and the same archive list as the request, so
        // both describe one archive.
        const LegacyPlaces places{ViewerConfig{.woc_dir = woc, .fir_dir = archive_.root() / "FIR"}, archives};
        // With false here, an export onto a file that already exists fails;
        // ExistingFileOnlyWhenAskedAndNeverInsideTheArchive relies on it.
        return write_database_export(target, request, places, false, std::chrono::system_clock::now(), control);
    }

    fx::FixtureArchive archive_;
    // Used only as an output folder outside the archive's tree. The tests write no fixture file
    // into it, so the cancel test can require it to be empty.
    fx::FixtureArchive out_;
};

// Checks stored values against the fixture's fields, one query for each. Bani are hundredths of a
// leu, so 1234.5 is stored as 123450 and -15.25 as -1525, and a balance left unset reads 0.
// Impossible dates keep their text but have NULL as the ISO date.
TEST_F(DatabaseExport, EveryDecodedFieldAndPlaceAsWritten) {
    const fs::path db = out_.path() / "arhiva.sqlite";
    auto written = export_to(db);
    ASSERT_TRUE(written) << written.error().message;
    EXPECT_EQ(written->rows.at("members"), 3u);
    // Three lines from 2021/07 and one from 2020/12.
    EXPECT_EQ(written->rows.at("journal_lines"), 4u);

    struct Case {
        const char* sql;
        const char* answer;
    };
    // Journal queries sort by year descending, so the three lines of 2021 come before the one of
    // 2020. Member records are 2048 bytes long, which puts record 2 at offset 4096. The NULL end
    // date has a query of its own because in SQL joining NULL with || makes the whole result NULL.
    for (const Case& c : std::initializer_list<Case>{
             {"SELECT name FROM members ORDER BY record_index", "POPESCU ION|ŞTEFĂNESCU ANA|IONESCU DAN"},
             {"SELECT fund_balance_bani FROM members ORDER BY record_index", "123450|-1525|0"},
             {"SELECT fund_balance_lei FROM members WHERE record_index = 0", "1234.5"},
             {"SELECT monthly_contribution_bani FROM members WHERE record_index = 0", "12"},  // 0.125: half to even
             {"SELECT id_issued_on_iso FROM members ORDER BY record_index", "2015-03-12|NULL|NULL"},
             {"SELECT cnp FROM members WHERE record_index = 0", "1850101123456"},
             {"SELECT file_offset FROM members WHERE record_index = 2", "4096"},
             {"SELECT folder || ' ' || year_label || ' ' || month_label FROM members LIMIT 1", "2021/07 2021 07"},
             {"SELECT length(raw) FROM members LIMIT 1", "2048"},
             {"SELECT start_date_text || ' ' || start_date || ' ' || end_date_text FROM loans WHERE contract_number = "
              "501",
              "15.03.2021 2021-03-15 30.02.2023"},
             {"SELECT coalesce(end_date, 'NULL') FROM loans WHERE contract_number = 501", "NULL"},
             {"SELECT file_offset FROM loans WHERE contract_number = 501", "256"},  // block 0, slot 2
             {"SELECT date || ' ' || kind_label FROM documents", "2021-07-05 Chitanță Încasare"},
             {"SELECT amount_bani FROM journal_lines ORDER BY year_label DESC, record_index", "5050|2000|10000|1000"},
             {"SELECT partner_name FROM journal_lines WHERE document_number = '12'", "POPESCU ION"},
             {"SELECT fund_deposit IS NOT NULL FROM journal_lines WHERE document_number = '12'", "1"},
             {"SELECT cash_direction FROM journal_lines ORDER BY year_label DESC, record_index", "in|in|out|in"},
         }) {
        // EXPECT, not ASSERT, so one wrong value does not hide the cases after it; the SQL is
        // printed to tell which one failed.
        EXPECT_EQ(query(db, c.sql), c.answer) << c.sql;
    }
}

TEST_F(DatabaseExport, LinksOnlyWhereTheyResolveAndForeignKeysHold) {
    const fs::path db = out_.path() / "arhiva.sqlite";
    ASSERT_TRUE(export_to(db));
    // Card 4090 is one member: linked from every folder's lines and from its document. Card 7 is two
    // members and card 55 none: no link.
    EXPECT_EQ(query(db,
                    "SELECT document_number || ':' || coalesce(member_record_index, 'NULL') FROM journal_lines "
                    "ORDER BY year_label DESC, record_index"),
              "12:0|13:NULL|14:NULL|1:0");
    // One row, though there are two ACTE.WOK files: the cut one gives no document.
    EXPECT_EQ(query(db, "SELECT member_record_index FROM documents"), "0");
    // The loan of block 0 belongs to member 0; the block past the last member has none.
    EXPECT_EQ(query(db, "SELECT contract_number || ':' || coalesce(member_record_index, 'NULL') FROM loans ORDER BY 1"),
              "501:0|900:NULL");
    // Contract 501 resolves to slot 2; 777 matches no loan, so the guarantor is kept with a NULL
    // link.
    EXPECT_EQ(
        query(db, "SELECT name || ':' || coalesce(loan_slot_index, 'NULL') FROM guarantors ORDER BY record_index"),
        "GIRANT UNU:2|GIRANT DOI:NULL");
    // SQLite returns one row for each broken reference, so a count of 0 means that every link
    // points at an existing row.
    EXPECT_EQ(query(db, "SELECT count(*) FROM pragma_foreign_key_check"), "0");
    EXPECT_EQ(query(db, "PRAGMA integrity_check"), "ok");
    // The totals span folders: 50.5 lei in 2021 and 10 in 2020 make two lines and 6050 bani.
    EXPECT_EQ(
        query(db, "SELECT journal_lines || ' ' || fund_deposits_bani FROM member_card_totals WHERE card_number = 4090"),
        "2 6050");
    // The year filter leaves out the 10 lei of 2020. Debit is 50.5 + 20 = 70.5 lei, or 7050 bani;
    // credit is the single line of 100 lei.
    EXPECT_EQ(query(db,
                    "SELECT debit_bani || ' ' || credit_bani FROM trial_balance WHERE year_label = '2021' AND "
                    "account = '5311.01'"),
              "7050 10000");
}

TEST_F(DatabaseExport, FileOfABadSizeIsListedWithItsReasonAndGivesNoRows) {
    const fs::path db = out_.path() / "arhiva.sqlite";
    auto written = export_to(db);
    ASSERT_TRUE(written);
    EXPECT_EQ(written->files_refused, 1u);
    const std::string reason = query(db, "SELECT skip_reason FROM files WHERE path = '2020/12/ACTE.WOK'");
    EXPECT_TRUE(reason.starts_with("Dimensiune invalidă pentru")) << reason;
    // No records and no rows, yet the real size and a digest of 64 hex digits are stored: the file
    // is refused as data but still recorded as a source.
    EXPECT_EQ(query(db,
                    "SELECT record_count || ' ' || rows_written || ' ' || size_bytes || ' ' || length(sha256) "
                    "FROM files WHERE path = '2020/12/ACTE.WOK'"),
              "0 0 154 64");
    EXPECT_EQ(query(db, "SELECT count(*) FROM documents WHERE folder = '2020/12'"), "0");
    // Seven files were written and one is refused, which leaves six.
    EXPECT_EQ(query(db, "SELECT count(*) FROM files WHERE skip_reason IS NULL"), "6");
    // --verify's view of the file: every file hashed, the refused one too.
    auto claim = database_provenance_claim(db);
    ASSERT_TRUE(claim) << claim.error().message;
    EXPECT_EQ(claim->files.size(), 7u);
    EXPECT_EQ(claim->archive_root, archive_root_for(archive_.root() / "woc/2021/07"));
}

TEST_F(DatabaseExport, MaskedPolicyMasksTheCodesAndTheirBytes) {
    const fs::path db = out_.path() / "arhiva.sqlite";
    auto written = export_to(db, CnpPolicy::Masked);
    ASSERT_TRUE(written);
    // The first digit and the last five stay, and the seven between become bullets: 1 + 7 + 5 = 13
    // characters.
    EXPECT_EQ(query(db, "SELECT cnp FROM members WHERE record_index = 0"), "1•••••••23456");
    EXPECT_EQ(query(db, "SELECT cnp FROM guarantors WHERE record_index = 0"), "2•••••••00123");
    // The raw column holds the record's own bytes, so masking the cnp column alone would leave the
    // code readable there. SQLite's substr counts from 1, so 626 is byte offset 625; eight zero
    // bytes give sixteen hex zeros.
    EXPECT_EQ(query(db, "SELECT hex(substr(raw, 626, 8)) FROM members WHERE record_index = 0"), "0000000000000000");
    EXPECT_EQ(query(db, "SELECT hex(substr(raw, 268, 8)) FROM guarantors WHERE record_index = 0"), "0000000000000000");
    EXPECT_EQ(query(db, "SELECT value FROM meta WHERE key = 'cnp_policy'"), "masked");
    // The policy must also appear in the provenance text, not only under its own key in meta.
    EXPECT_NE(query(db, "SELECT value FROM meta WHERE key = 'provenance'").find("Filtru CNP: mascat"),
              std::string::npos);
}

TEST_F(DatabaseExport, CancelLeavesNoFileAndNoTemporary) {
    const fs::path db = out_.path() / "arhiva.sqlite";
    // Set before the export starts, so the first look at the flag already finds it. WorkControl
    // takes only its address, so the flag has to outlive the call.
    std::atomic<bool> cancel{true};
    auto written = export_to(db, CnpPolicy::Full, WorkControl{.cancel = &cancel});
    ASSERT_FALSE(written);
    // Checks the whole folder and not just the target's name, so a temporary file under another
    // name would fail the test as well.
    EXPECT_TRUE(fs::is_empty(out_.path())) << "something was left in the output folder";
}

TEST_F(DatabaseExport, ExistingFileOnlyWhenAskedAndNeverInsideTheArchive) {
    const fs::path db = out_.path() / "arhiva.sqlite";
    ASSERT_TRUE(export_to(db));
    EXPECT_FALSE(export_to(db));
    // The target is in 2020/12, not in the folder passed as woc_dir: the refusal covers the
    // archive's whole tree.
    auto inside = export_to(archive_.root() / "woc/2020/12/arhiva.sqlite");
    ASSERT_FALSE(inside);
    EXPECT_TRUE(inside.error().message.starts_with("Refuzat: ")) << inside.error().message;
    EXPECT_FALSE(fs::exists(archive_.root() / "woc/2020/12/arhiva.sqlite"));
}

// docs/database.md names every table and, under its heading, every column the schema has.
TEST(DatabaseSchema, DocumentedColumnByColumn) {
    std::ifstream in(std::string(VELTORA_SOURCE_DIR) + "/docs/database.md");
    // A page that cannot be opened reads as an empty string, which the next assertion catches.
    const std::string page{std::istreambuf_iterator<char>(in), {}};
    ASSERT_FALSE(page.empty());
    for (const database::TableSpec& table : database::table_specs()) {
        const std::size_t heading = page.find("### `" + std::string(table.name) + "`");
        // Has to stop the test: substr with npos as its start would throw.
        ASSERT_NE(heading, std::string::npos) << table.name;
        // The section runs to the next heading of the same level. For the last table find gives
        // npos, and the length is then so large that substr simply stops at the end of the page.
        const std::string section = page.substr(heading, page.find("\n### ", heading + 1) - heading);
        for (const database::ColumnSpec& column : table.columns) {
            // The name must fill a table cell, backticks and bars included, so a mention in
            // running text does not count, nor does a column of the same name under another table.
            EXPECT_NE(section.find("| `" + std::string(column.name) + "` |"), std::string::npos)
                << table.name << "." << column.name;
        }
    }
}

TEST(DatabaseValues, AmountsAndDates) {
    EXPECT_EQ(database::amount_bani(Amount::parse("1234.5")), 123450);
    EXPECT_EQ(database::amount_bani(Amount::parse("-0.01")), -1);
    EXPECT_EQ(database::amount_bani(Amount::parse("7")), 700);
    EXPECT_EQ(database::amount_bani(Amount::parse("92233720368547758.07")), INT64_MAX);
    EXPECT_EQ(database::amount_bani(Amount::parse("92233720368547758.08")), std::nullopt);  // past 64 bits: NULL
    EXPECT_EQ(database::iso_of_legacy_date_text("05.07.2021"), "2021-07-05");
    EXPECT_EQ(database::iso_of_legacy_date_text("29.02.2021"), std::nullopt);
    EXPECT_EQ(database::iso_of_legacy_date_text("5.7.2021"), std::nullopt);
    EXPECT_EQ(database::iso_of_legacy_date_text("-"), std::nullopt);
}

// Without a choice, member statements and the database carry full codes, while table exports and
// audit output carry masked ones. A given choice wins in either direction.
TEST(CnpPolicy, EachOutputsDefaultTheChoiceAndTheMask) {
    EXPECT_EQ(cnp_policy_for(CnpOutput::MemberStatement, std::nullopt), CnpPolicy::Full);
    EXPECT_EQ(cnp_policy_for(CnpOutput::Database, std::nullopt), CnpPolicy::Full);
    EXPECT_EQ(cnp_policy_for(CnpOutput::TableExport, std::nullopt), CnpPolicy::Masked);
    EXPECT_EQ(cnp_policy_for(CnpOutput::AuditOutput, std::nullopt), CnpPolicy::Masked);
    EXPECT_EQ(cnp_policy_for(CnpOutput::Database, CnpPolicy::Masked), CnpPolicy::Masked);
    EXPECT_EQ(cnp_policy_for(CnpOutput::TableExport, CnpPolicy::Full), CnpPolicy::Full);

    struct Case {
        const char* cnp;
        const char* masked;
    };
    for (const Case& c : std::initializer_list<Case>{{"1850101123456", "1•••••••23456"},
                                                     {"", ""},
                                                     {"12345", "•••••"},  // not a whole code: nothing shown
                                                     {"185010112345X", "•••••••••••••"}}) {
        // Anything that is not a whole code of 13 digits becomes one bullet per character: "12345"
        // gives five, and 13 characters ending in X give thirteen. An empty code stays empty.
        EXPECT_EQ(cnp_as_written(c.cnp, CnpPolicy::Masked), c.masked) << c.cnp;
        EXPECT_EQ(cnp_as_written(c.cnp, CnpPolicy::Full), c.cnp);
    }
    EXPECT_EQ(cnp_field_as_written("1850101123456", CnpPolicy::Masked), "1•••••••23456");
    // Unlike cnp_as_written, which would turn this text into bullets, the field version masks
    // whole codes and lets a message standing in their place through.
    EXPECT_EQ(cnp_field_as_written("CNP invalid", CnpPolicy::Masked), "CNP invalid");

    // One cell holds the code as a number and one is blank, the two forms the column rewrite has
    // to handle.
    ExportTable table{
        .captions = {"Nume", "CNP"},
        .rows = {{std::string("ION"), std::uint64_t{1850101123456}}, {std::string("ANA"), std::string("")}}};
    write_cnp_columns(table, CnpPolicy::Masked);
    // The number has become text, since bullets need a string; std::get throws if the cell still
    // holds the integer.
    EXPECT_EQ(std::get<std::string>(table.rows[0][1]), "1•••••••23456");
    // Only the column captioned CNP is rewritten; the name beside it stays as it was.
    EXPECT_EQ(std::get<std::string>(table.rows[0][0]), "ION");
    EXPECT_EQ(std::get<std::string>(table.rows[1][1]), "");
}

}  // namespace
}  // namespace veltora
