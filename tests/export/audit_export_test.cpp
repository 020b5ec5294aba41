// The audit as files (one sheet per check, provenance read back) and the statement's line when the
// member's fund disagrees with the year's journal.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>

#include "analysis/audit/audit_checks.hpp"
#include "export/audit_export.hpp"
#include "export/statement.hpp"
#include "export/xlsx_reader.hpp"
#include "support/legacy_writers.hpp"

namespace veltora {
namespace {

namespace fs = std::filesystem;
using fixtures::LedgerFields;

// Provenance and the CSV name files relative to the folder above the year, so the expected paths
// below start with 2021/07.
constexpr const char* kWoc = "woc/2021/07";

// One member with a fund of 100.00 at the start of the year and 30.00 paid in since.
void write_member_archive(const fixtures::FixtureArchive& archive, double fund_balance) {
    // Only the closing balance varies between callers: 130 agrees with 100 + 30, while 131.5
    // leaves a difference of 1.50.
    archive.write(
        kWoc, "BAZA.WOK",
        fixtures::encode_records(std::vector<fixtures::MemberFields>{
            {.name = "POP ION", .card_number = 7, .fund_balance = fund_balance, .fund_opening_balance = 100}}));
    // The text ends with the member's card number, 7; keep it in step with the member above so
    // that the 30 still belongs to them.
    archive.write(kWoc, "ARHCONT.WOK",
                  fixtures::encode_records(std::vector<LedgerFields>{{"1", "POP ION 7", "5311.01", "113.01.01", 30}}));
}

// Call this after the archive is written, because the folder is searched for archives here. Index
// 0 is the only member.
StatementRequest request_for(const fixtures::FixtureArchive& archive) {
    const fs::path woc = archive.path(kWoc);
    return {.woc_dir = woc, .fir_dir = archive.path("FIR"), .member_index = 0, .archives = discover_woc_archives(woc)};
}

TEST(StatementFundCheck, AStatementSaysWhenTheFundDisagreesWithTheYearsJournal) {
    struct Case {
        double balance;
        bool says;
    };
    // The agreeing case matters as much as the other: it shows that neither the identity line nor
    // the summary row appears without a difference.
    for (const Case c : {Case{130, false}, Case{131.5, true}}) {
        SCOPED_TRACE(c.balance);
        fixtures::FixtureArchive archive;
        write_member_archive(archive, c.balance);
        const auto statement = build_statement(request_for(archive), std::chrono::system_clock::now());
        ASSERT_TRUE(statement) << statement.error().message();
        const auto said = std::ranges::find(statement->identity, std::string("Verificare fond social"),
                                            &std::pair<std::string, std::string>::first);
        EXPECT_EQ(said != statement->identity.end(), c.says);
        const auto row =
            std::ranges::find(statement->summary, std::string("Abatere fond social față de jurnalul anului 2021"),
                              &std::pair<std::string, Amount>::first);
        ASSERT_EQ(row != statement->summary.end(), c.says);
        if (c.says) {
            // 100.00 + 30.00 with nothing withdrawn makes 130.00, and 131.50 − 130.00 = 1.50.
            EXPECT_EQ(said->second,
                      "nu se potrivește: sold inițial + depuneri − retrageri din jurnalul anului 2021 = "
                      "130.00, sold în BAZA.WOK = 131.50, diferență 1.50 (verificarea membri.fond)");
            EXPECT_EQ(row->second.to_string(), "1.50");
        }
    }
}

// Binary mode keeps line ends untranslated, which the exact CRLF comparison below needs.
std::string file_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST(AuditWorkbook, OneSheetPerCheckAndAProvenanceThatNamesEveryFileRead) {
    fixtures::FixtureArchive archive;
    // The balance is 1.50 too high on purpose, so the fund check has one finding to export.
    write_member_archive(archive, 131.5);
    const fs::path woc = archive.path(kWoc);
    const auto archives = discover_woc_archives(woc);
    const audit::AuditReport report = audit::run_audit(woc, archives);
    // The request is built from the finished report, so the audit has to run before provenance is
    // collected.
    auto provenance = collect_provenance(audit_provenance_request(report, woc, archive.path("FIR")),
                                         std::chrono::system_clock::now());
    ASSERT_TRUE(provenance);
    const fs::path target = archive.path("out") / "audit.xlsx";
    const LegacyPlaces places{{.woc_dir = woc, .fir_dir = archive.path("FIR")}, archives};
    // The last argument refuses to replace a file. This call succeeds because the target does not
    // exist yet, and the same call further down must fail.
    ASSERT_TRUE(write_audit_xlsx(target, report, *provenance, places, false));

    const std::string bytes = file_bytes(target);
    for (std::size_t i = 0; i < report.checks.size(); ++i) {
        EXPECT_TRUE(xlsx_sheet_text(bytes, audit_sheet_name(i, report.checks[i])))
            << audit_sheet_name(i, report.checks[i]);
    }
    // The number in the name is the check's place counted from 1, so a new check placed before
    // this one changes the sheet name here and the CSV names below.
    const auto funds = xlsx_sheet_text(bytes, "3 membri.fond");
    ASSERT_TRUE(funds);
    // The reader gives the text cells; the figures are number cells, read below from the CSV.
    EXPECT_NE(funds->find("sold fond social fișa 7"), std::string::npos) << *funds;
    const auto sheet = xlsx_sheet_text(bytes, "Proveniență");
    ASSERT_TRUE(sheet);
    const auto claim = parse_provenance(*sheet);
    ASSERT_TRUE(claim);
    std::vector<std::string> files;
    for_each_claimed_file(*sheet, [&](const ClaimedFile& f) { files.push_back(f.relative_path); });
    // The comparison includes order: the registry first, then the journal.
    EXPECT_EQ(files, (std::vector<std::string>{"2021/07/BAZA.WOK", "2021/07/ARHCONT.WOK"}));
    EXPECT_NE(sheet->find("3 membri.fond: Fondul social al fiecărui membru: 1 abatere"), std::string::npos) << *sheet;
    // An existing workbook is replaced only when asked.
    EXPECT_FALSE(write_audit_xlsx(target, report, *provenance, places, false));

    const fs::path folder = archive.path("csv");
    const auto written = write_audit_csv(folder, report, *provenance, places, false, ';');
    ASSERT_TRUE(written);
    // The returned list has one entry per check; the provenance text files written beside the CSVs
    // are not counted in it.
    EXPECT_EQ(written->size(), report.checks.size());
    // The whole file is compared, byte order mark and CRLF included. "#0" is the member's record
    // index in the registry, while the journal is named without a record.
    EXPECT_EQ(file_bytes(folder / "audit-3-membri.fond.csv"),
              "\xEF\xBB\xBF"
              "Constatare;Cheie;Așteptat;Găsit;Diferență;Fișiere și înregistrări\r\n"
              "sold fond social;fișa 7;130.00;131.50;1.50;2021/07/BAZA.WOK#0, 2021/07/ARHCONT.WOK\r\n");
    EXPECT_TRUE(fs::exists(folder / "audit-3-membri.fond.proveniență.txt"));
}

}  // namespace
}  // namespace veltora
