// Statements and exports written by the real binary on a small fixture archive, read back by
// other programs: sha256sum for the provenance, python3-openpyxl for the XLSX, pdftotext and
// pdffonts for the PDF; refused targets and failed writes leave nothing behind.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <map>
#include <regex>
#include <thread>

#include "config/output_lock.hpp"
#include "console/console_archive.hpp"
#include "export/csv_writer.hpp"
#include "export/statement.hpp"
#include "reliability/process_run.hpp"
#include "reliability/scratch_mount.hpp"

namespace veltora {
namespace {

namespace fs = std::filesystem;
using reliability::RunResult;
using reliability::TempDir;
using ::testing::HasSubstr;
using ::testing::Not;

// Each test gets a fresh archive and a fresh output folder, then drives the real binary as a child
// process through run and reads back what it wrote. The two folders must stay apart: the program
// refuses targets inside the archive, and tests compare complete listings of the output folder.
// The constructor enlarges the standard journal so that a statement spans several PDF pages.
class StatementFiles : public ::testing::Test {
protected:
    StatementFiles() {
        console_test::write_standard_archive(archive_);
        // A member with enough journal lines to fill several pages.
        std::vector<fixtures::LedgerFields> lines = console_test::standard_ledger_2021();
        // The amounts matter as much as the number of lines: 150 × 10.25 = 1537.50, and with the
        // standard archive's 50 and 200 this gives the 1787.50 that the CSV, XLSX and PDF tests
        // expect. Changing the count or the amount breaks all three.
        for (int i = 0; i < 150; ++i) {
            lines.push_back({.document_number = std::to_string(5000 + i),
                             .partner_text = "POPESCU ION 4090",
                             .debit_account = "5311.01",
                             .credit_account = "113.01.01",
                             .amount = 10.25});
        }
        // This replaces the journal written by write_standard_archive, which is why the list
        // starts from standard_ledger_2021() instead of holding the added lines alone.
        archive_.write(console_test::kWocRelative, "ARHCONT.WOK", fixtures::encode_records(lines));
    }

    fs::path woc() const { return archive_.root() / console_test::kWocRelative; }
    fs::path fir() const { return archive_.root() / console_test::kFirRelative; }

    RunResult run(std::vector<std::string> args) const { return run_on(woc(), std::move(args)); }
    // Puts the archive options first and the test's own arguments after them. The settings file
    // lies in the output folder, so the program's config.ini turns up in listings of that folder,
    // and a test can place institutie.ini beside it. A run that hangs is cut off after 60 seconds.
    RunResult run_on(const fs::path& woc_dir, std::vector<std::string> args) const {
        std::vector<std::string> argv = {
            VELTORA_BINARY, "--cli",          "--config", (out_.path() / "config.ini").string(),
            "--dir",        woc_dir.string(), "--fir",    fir().string()};
        argv.insert(argv.end(), args.begin(), args.end());
        return reliability::run_process({.argv = argv, .cwd = out_.path(), .timeout = std::chrono::seconds(60)});
    }

    // Runs a shell command line and gives back what it printed. Tests also use it as a probe,
    // where empty output means that the program is not installed.
    static std::string tool(const std::string& command) { return reliability::command_output(command); }
    // sha256sum prints the digest, then the file name. A SHA-256 digest is 256 bits at four bits
    // per hex digit, so its first 64 characters are the digest alone.
    static std::string sha256sum(const fs::path& file) {
        return tool("sha256sum '" + file.string() + "'").substr(0, 64);
    }

    // Entries of a folder other than the ones named.
    static std::vector<std::string> entries(const fs::path& folder) {
        // Lists every direct entry by bare file name and filters nothing out, so expected lists
        // must include config.ini where a run has created it.
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
        // directory_iterator gives no particular order. Sorting by bytes makes two listings
        // comparable with ==, and expected lists must be in that same order: "12 …" comes before
        // "4090 …", which comes before "77 …".
        std::ranges::sort(names);
        return names;
    }

    // The tree the binary reads. Tests write to it again after the constructor to add months,
    // replace a file or change one behind a finished statement.
    fixtures::FixtureArchive archive_;
    TempDir out_{"veltora-export"};
};

// RFC 4180 fields back out of CSV bytes.
std::vector<std::vector<std::string>> parse_csv(std::string_view text, char separator) {
    // Starts with one empty row so that rows.back() is valid from the first character. A field is
    // stored when a separator or a CRLF ends it, so the text must end with CRLF for its last field
    // to be kept.
    std::vector<std::vector<std::string>> rows(1);
    std::string field;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // Inside quotes a doubled quote stands for one: at the first of the two, the index
            // moves on and the second is added. This test must come before the one for a closing
            // quote, or the field would end in the middle of its text. For example, "a""b" reads
            // back as a"b.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"')
                field += text[++i];
            else if (c == '"')
                quoted = false;
            else
                field += c;
        } else if (c == '"') {
            quoted = true;
        } else if (c == separator) {
            // std::exchange hands the finished field over and leaves an empty one for the next.
            // Two separators in a row therefore give an empty field, which keeps the column
            // positions right.
            rows.back().push_back(std::exchange(field, {}));
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            // Outside quotes a row ends at CR followed by LF, and the index then skips the LF. A
            // CR or LF on its own is ordinary text, so a writer that ended its rows with a bare LF
            // would show up here as one long row.
            rows.back().push_back(std::exchange(field, {}));
            rows.emplace_back();
            ++i;
        } else {
            field += c;
        }
    }
    // The CRLF after the last record has already opened another row, which holds no fields and is
    // dropped. Empty input gives no rows at all for the same reason.
    if (rows.back().empty()) rows.pop_back();
    return rows;
}

// The texts hold both separators, quotes, a line feed and letters outside ASCII, and one cell is
// empty. With ';' the first row needs quoting and with ',' the third does, so neither pass of the
// loop gets by without it.
TEST(CsvBytes, ParsedBackEqualsTheTableRows) {
    const ExportTable table{
        .captions = {"Nume", "Sumă", "Data", "Document"},
        .rows = {
            {std::string("ŞTEFĂNESCU; ANA"), Amount::parse("-15.25"), LegacyDate{2021, 7, 6}, std::uint64_t{1471031}},
            {std::string("citat \"x\"\nrând nou"), Amount::parse("1200"), std::monostate{}, std::string("A-12")},
            {std::string("virgulă, simplă"), Amount::parse("0.5"), LegacyDate{2020, 12, 31}, std::uint64_t{0}}}};
    for (const char separator : {';', ','}) {
        SCOPED_TRACE(separator);
        const std::string bytes = csv_bytes(table, separator);
        // The UTF-8 byte order mark tells spreadsheet programs how to read the letters with
        // diacritics. It takes three bytes, which is why readers of these files start at offset 3;
        // otherwise it would stick to the first caption.
        ASSERT_TRUE(bytes.starts_with("\xEF\xBB\xBF"));
        const auto rows = parse_csv(std::string_view(bytes).substr(3), separator);
        // One row more than the table has, for the captions. Table row r is therefore rows[r + 1]
        // below.
        ASSERT_EQ(rows.size(), table.rows.size() + 1);
        EXPECT_EQ(rows[0], table.captions);
        for (std::size_t r = 0; r < table.rows.size(); ++r) {
            std::vector<std::string> expected;
            for (const auto& cell : table.rows[r]) expected.push_back(cell_text(cell));
            EXPECT_EQ(rows[r + 1], expected);
        }
        // The expected cells above come from the program's own cell_text and would follow any
        // change in it. These two literals pin the format itself: a point for decimals, and the
        // day before the month.
        EXPECT_EQ(rows[1][1], "-15.25");
        EXPECT_EQ(rows[1][2], "06.07.2021");
    }
}

// Texts from the archive that a spreadsheet would evaluate are written so it takes them as text;
// typed cells (a negative amount) stay numbers, and texts that only contain the characters do too.
TEST(CsvBytes, TextsThatWouldStartAFormulaAreWrittenAsText) {
    // Each pair is a text and the exact bytes of its field. A text that could start a formula gets
    // an apostrophe in front and is then quoted, with its inner quotes doubled: =1+2 becomes
    // "'=1+2". A leading tab or carriage return counts too, while a sign later in the text, or a
    // lone "-", changes nothing.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"=1+2", "\"'=1+2\""},
        {"+1+1", "\"'+1+1\""},
        {"-1+1", "\"'-1+1\""},
        {"@SUM(A1)", "\"'@SUM(A1)\""},
        {"=HYPERLINK(\"http://x\";\"y\")", "\"'=HYPERLINK(\"\"http://x\"\";\"\"y\"\")\""},
        {"\t=1+2", "\"'\t=1+2\""},
        {"\r=1+2", "\"'\r=1+2\""},
        {"A=1+2", "A=1+2"},
        {"ION - 12", "ION - 12"},
        {"-", "-"},  // the legacy files' "no date"
    };
    for (const auto& [text, written] : cases) {
        SCOPED_TRACE(text);
        // The second column holds a typed negative amount beside every text. It begins with a
        // minus as well, yet must come out as a bare -15.25, which shows that the rule goes by the
        // type of the cell and not by its first character.
        const ExportTable table{.captions = {"Text", "Sumă"}, .rows = {{text, Amount::parse("-15.25")}}};
        EXPECT_EQ(csv_bytes(table, ';'), "\xEF\xBB\xBFText;Sumă\r\n" + written + ";-15.25\r\n");
    }
}

TEST_F(StatementFiles, CsvStatementWithSidecarWhoseHashesMatchSha256sum) {
    const fs::path target = out_.path() / "extras.csv";
    const RunResult result = run({"--statement", "0", "--out", target.string()});
    ASSERT_EQ(result.exit_status, 0) << result.describe();
    const std::string csv = reliability::read_text(target);
    const auto rows = parse_csv(std::string_view(csv).substr(3), ';');
    // The 150 journal lines added by the fixture and the caption row alone make more than 150
    // rows, so a statement that left out the journal fails here.
    ASSERT_GT(rows.size(), 150u);
    EXPECT_EQ(rows[0][0], "Secțiune");
    // The card's total of cash paid in for POPESCU ION: 50 in 2021, 200 in 2020, 150 × 10.25.
    const auto total_in =
        std::ranges::find_if(rows, [](const auto& row) { return row[3] == "Total încasat în perioadă"; });
    // Column 3 holds the description and column 5 the amount. The search reads row[3] of each row
    // until it finds the total, so it counts on every row before it being filled out to the full
    // width, empty cells included.
    ASSERT_NE(total_in, rows.end());
    EXPECT_EQ((*total_in)[5], "1787.50");

    const std::string sidecar = reliability::read_text(out_.path() / "extras.proveniență.txt");
    // The statement draws on the member file and the journals of two different months, so the
    // sidecar must record all three files. The hashes come from an outside program and not from
    // the code under test.
    for (const fs::path& file :
         {woc() / "BAZA.WOK", woc() / "ARHCONT.WOK", archive_.root() / "woc/2020/12/ARHCONT.WOK"}) {
        EXPECT_THAT(sidecar, HasSubstr("SHA-256: " + sha256sum(file))) << file;
    }
    EXPECT_THAT(sidecar, HasSubstr("Fișier: 2021/07/BAZA.WOK"));
    EXPECT_THAT(sidecar, HasSubstr("Filtru membru: index 0 în BAZA.WOK (nr. membru 4090, cod membru 12, POPESCU ION)"));
    // The complete listing is compared, so a leftover temporary or lock file would fail the test
    // just as a missing sidecar would.
    EXPECT_EQ(entries(out_.path()), (std::vector<std::string>{"config.ini", "extras.csv", "extras.proveniență.txt"}));

    // --verify: identical now; one legacy file changed afterwards is named with what changed.
    RunResult verified = run({"--verify", (out_.path() / "extras.proveniență.txt").string()});
    EXPECT_EQ(verified.exit_status, 0) << verified.describe();
    EXPECT_THAT(verified.out, HasSubstr("2021/07/BAZA.WOK: identic"));
    // Two different kinds of change follow: this journal gets other contents, and the guarantor
    // file is removed. The member file stays as it was, so one --verify run has to tell all three
    // states apart.
    archive_.write(
        console_test::kOlderWocRelative, "ARHCONT.WOK",
        fixtures::encode_records(std::vector<fixtures::LedgerFields>{{.document_number = "1", .amount = 1}}));
    fs::remove(woc() / "GIRANT.WOK");
    verified = run({"--verify", (out_.path() / "extras.proveniență.txt").string()});
    // One source that differs is enough for exit status 1, but the others are still reported:
    // "identic" for the unchanged file, "diferit" for other contents, "lipsește" for a missing
    // file.
    EXPECT_EQ(verified.exit_status, 1);
    EXPECT_THAT(verified.out, HasSubstr("2021/07/BAZA.WOK: identic"));
    EXPECT_THAT(verified.out, HasSubstr("2020/12/ARHCONT.WOK: SHA-256 diferit"));
    EXPECT_THAT(verified.out, HasSubstr("2021/07/GIRANT.WOK: lipsește"));
}

// Journal lines carry no date: a period inside a year takes the folders of its months, the
// statement says so, and --verify looks for new sources among those months alone.
TEST_F(StatementFiles, APeriodInsideAYearTakesItsMonthsFoldersAndSaysSo) {
    // A November journal in the same year but outside the period asked for. Its round 1000 would
    // turn the expected 200.00 into 1200.00 if the whole year's folders were read.
    archive_.write("woc/2020/11", "ARHCONT.WOK",
                   fixtures::encode_records(std::vector<fixtures::LedgerFields>{{.document_number = "N1",
                                                                                 .partner_text = "POPESCU ION 4090",
                                                                                 .debit_account = "5311.01",
                                                                                 .credit_account = "113.01.01",
                                                                                 .amount = 1000}}));
    const fs::path target = out_.path() / "decembrie.csv";
    const RunResult result =
        run({"--statement", "0", "--from", "01.12.2020", "--to", "31.12.2020", "--out", target.string()});
    ASSERT_EQ(result.exit_status, 0) << result.describe();
    // substr(3) skips the byte order mark. The text is a temporary that lives to the end of this
    // statement, which is enough because parse_csv copies every field into strings of its own.
    const auto rows = parse_csv(std::string_view(reliability::read_text(target)).substr(3), ';');
    const auto total_in =
        std::ranges::find_if(rows, [](const auto& row) { return row[3] == "Total încasat în perioadă"; });
    ASSERT_NE(total_in, rows.end());
    EXPECT_EQ((*total_in)[5], "200.00");  // 2020/12 alone: not November's 1000, not 2021/07's
    const fs::path sidecar = out_.path() / "decembrie.proveniență.txt";
    const std::string provenance = reliability::read_text(sidecar);
    EXPECT_THAT(provenance, HasSubstr("01.12.2020 – 31.12.2020 (perioada se aplică pe lunile arhivelor)"));
    EXPECT_THAT(provenance, Not(HasSubstr("2020/11/ARHCONT.WOK")));
    const RunResult verified = run({"--verify", sidecar.string()});
    EXPECT_EQ(verified.exit_status, 0) << verified.describe();
    // The November journal lies in the archive but not in the provenance. If --verify searched the
    // whole year it would report it as "sursă nouă", a new source, although the statement was
    // right to leave it out.
    EXPECT_THAT(verified.out, Not(HasSubstr("sursă nouă")));

    // A whole year's period reads as before.
    ASSERT_EQ(run({"--statement", "0", "--from", "01.01.2020", "--to", "31.12.2020", "--out",
                   (out_.path() / "an.csv").string()})
                  .exit_status,
              0);
    EXPECT_THAT(reliability::read_text(out_.path() / "an.proveniență.txt"), Not(HasSubstr("perioada se aplică")));
}

// A WOC directory inside 2023: its tree's "Curent" folder holds that year's books, so a 2023
// period takes it and a 2021 period does not (a 2021 WOC directory would count it there); --verify
// judges the sources by the same year.
TEST_F(StatementFiles, CurrentFolderCountsInTheYearOfTheWocDirectory) {
    // One cash payment by the same member with a chosen amount. The test writes 300, 20 and 1000
    // to different folders, so every sum shows which folders were counted.
    const auto paid_in = [](double amount) {
        return fixtures::encode_records(std::vector<fixtures::LedgerFields>{{.document_number = "C1",
                                                                             .partner_text = "POPESCU ION 4090",
                                                                             .debit_account = "5311.01",
                                                                             .credit_account = "113.01.01",
                                                                             .amount = amount}});
    };
    archive_.write("nou/woc/2023/07", "BAZA.WOK", fixtures::encode_records(console_test::standard_members()));
    archive_.write("nou/woc/2023/07", "ARHCONT.WOK", paid_in(300));
    archive_.write("nou/woc/2022/12", "ARHCONT.WOK", paid_in(20));
    archive_.write("nou/woc", "ARHCONT.WOK", paid_in(1000));  // labelled "Curent"
    archive_.write("nou/woc", "ACTE.WOK", fixtures::encode_records(console_test::standard_vouchers()));
    // For 2023 the total is the month's 300 plus the 1000 of the current folder. For 2022 it is
    // the 20 alone. For 2021 it is 0.00, where a current folder counted in the wrong year would
    // give 1000.00.
    struct Case {
        const char* name;
        const char* from;
        const char* to;
        const char* total_in;
    } cases[] = {
        {"an2023", "01.01.2023", "31.12.2023", "1300.00"},
        {"an2022", "01.01.2022", "31.12.2022", "20.00"},
        {"an2021", "01.01.2021", "31.12.2021", "0.00"},
    };
    for (const Case& c : cases) {
        const fs::path target = out_.path() / (std::string(c.name) + ".csv");
        const RunResult result = run_on(archive_.root() / "nou/woc/2023/07",
                                        {"--statement", "0", "--from", c.from, "--to", c.to, "--out", target.string()});
        ASSERT_EQ(result.exit_status, 0) << result.describe();
        const auto rows = parse_csv(std::string_view(reliability::read_text(target)).substr(3), ';');
        const auto total =
            std::ranges::find_if(rows, [](const auto& row) { return row[3] == "Total încasat în perioadă"; });
        ASSERT_NE(total, rows.end()) << c.name;
        EXPECT_EQ((*total)[5], c.total_in) << c.name;
        // --verify must get the same WOC directory as the statement, since the year of the current
        // folder is judged from it. A different year would make that folder's journal seem new or
        // out of place.
        const RunResult verified =
            run_on(archive_.root() / "nou/woc/2023/07",
                   {"--verify", (out_.path() / (std::string(c.name) + ".proveniență.txt")).string()});
        EXPECT_EQ(verified.exit_status, 0) << c.name << verified.describe();
        EXPECT_THAT(verified.out, Not(HasSubstr("sursă nouă"))) << c.name;
    }
}

// NTFS keeps file times in 100 ns ticks: a provenance written on either system verifies on the
// other, so a time within the recorded tick is the same time, and the next tick is a change.
TEST_F(StatementFiles, VerifyComparesFileTimesAt100Nanoseconds) {
    const fs::path target = out_.path() / "extras.csv";
    ASSERT_EQ(run({"--statement", "0", "--out", target.string()}).exit_status, 0);
    const fs::path sidecar = out_.path() / "extras.proveniență.txt";
    struct stat info {};
    ASSERT_EQ(::stat((woc() / "BAZA.WOK").c_str(), &info), 0);
    // Rewrites the nanoseconds of the modification time, leaving its seconds and, through
    // UTIME_OMIT, the access time alone. The contents do not change, so any difference --verify
    // reports can come from the time alone.
    const auto set_modified_ns = [&](long nanoseconds) {
        const struct timespec times[2] = {{0, UTIME_OMIT}, {info.st_mtim.tv_sec, nanoseconds}};
        ASSERT_EQ(::utimensat(AT_FDCWD, (woc() / "BAZA.WOK").c_str(), times, 0), 0);
    };
    // Integer division cuts the time down to its 100 ns tick: 123456789 becomes 123456700.
    const long tick = info.st_mtim.tv_nsec / 100 * 100;
    // Adding 50 modulo 100 always gives another remainder without leaving the tick. For 123456789
    // the remainder 89 becomes 39, so the file's time is set to 123456739.
    set_modified_ns(tick + (info.st_mtim.tv_nsec % 100 + 50) % 100);  // same tick, other nanoseconds
    RunResult verified = run({"--verify", sidecar.string()});
    EXPECT_EQ(verified.exit_status, 0) << verified.describe();
    EXPECT_THAT(verified.out, HasSubstr("2021/07/BAZA.WOK: identic"));
    // Nanoseconds must stay below 1,000,000,000 or utimensat rejects them. From the last tick of a
    // second, 999999900, the step therefore goes back instead of forward; either way the time
    // lands in a neighbouring tick.
    set_modified_ns(tick >= 999'999'900 ? tick - 100 : tick + 100);  // another tick
    verified = run({"--verify", sidecar.string()});
    EXPECT_EQ(verified.exit_status, 1);
    EXPECT_THAT(verified.out, HasSubstr("2021/07/BAZA.WOK: modificat"));
}

TEST_F(StatementFiles, XlsxReadBackByOpenpyxl) {
    if (tool("/usr/bin/python3 -c 'import openpyxl; print(1)'").empty())
        GTEST_SKIP() << "python3-openpyxl is not installed";
    const fs::path target = out_.path() / "extras.xlsx";
    const RunResult result = run({"--statement", "0", "--out", target.string()});
    ASSERT_EQ(result.exit_status, 0) << result.describe();
    // The script prints the Python type of a value beside the value. A date or total stored as
    // text would look the same on the page, but would print str here instead of datetime or float.
    // The receipt number is compared with an integer, so that row is found only if its cell is
    // numeric.
    const std::string script =
        "import openpyxl,sys\n"
        "wb=openpyxl.load_workbook(sys.argv[1])\n"
        "print('sheets', wb.sheetnames)\n"
        "ws=wb['Date']\n"
        "print('freeze', ws.freeze_panes, 'bold', ws['A1'].font.b)\n"
        "for row in ws.iter_rows(min_row=2):\n"
        "    if row[0].value=='Chitanțe și acte' and row[2].value==1471031:\n"
        "        print('receipt', type(row[1].value).__name__, row[1].value.strftime('%d.%m.%Y'), "
        "row[1].number_format)\n"
        "    if row[3].value=='Total încasat în perioadă':\n"
        "        print('total', type(row[5].value).__name__, row[5].value, row[5].number_format)\n"
        "print('width', ws.column_dimensions['D'].width > 8)\n"
        "print('provenance', wb['Proveniență']['A1'].value)\n";
    reliability::write_text(out_.path() / "read.py", script);
    const std::string shown =
        tool("/usr/bin/python3 '" + (out_.path() / "read.py").string() + "' '" + target.string() + "'");
    EXPECT_THAT(shown, HasSubstr("sheets ['Date', 'Proveniență']"));
    EXPECT_THAT(shown, HasSubstr("freeze A2 bold True"));
    EXPECT_THAT(shown, HasSubstr("receipt datetime 06.07.2021 dd.mm.yyyy"));
    EXPECT_THAT(shown, HasSubstr("total float 1787.5 0.00"));
    EXPECT_THAT(shown, HasSubstr("width True"));
    EXPECT_THAT(shown, HasSubstr("provenance PROVENIENȚĂ"));

    // --verify gets the workbook itself, which carries its provenance in a second sheet. No
    // sidecar is written beside an XLSX file, as HostileTargets checks.
    const RunResult verified = run({"--verify", target.string()});
    EXPECT_EQ(verified.exit_status, 0) << verified.describe();
    EXPECT_THAT(verified.out, HasSubstr("2021/07/ARHCONT.WOK: identic"));
}

TEST_F(StatementFiles, PdfTextFontsAndRepeatedHeaders) {
    if (tool("command -v pdftotext pdffonts").empty()) GTEST_SKIP() << "poppler-utils is not installed";
    const fs::path target = out_.path() / "extras.pdf";
    const RunResult result =
        run({"--statement", "0", "--from", "01.01.2020", "--to", "31.12.2021", "--out", target.string()});
    // A build without PDF support says so in its error text, and that alone skips the test. Any
    // other failure goes on to the assertion below and fails.
    if (result.exit_status != 0 && result.err.find("PDF nu este disponibil") != std::string::npos) {
        GTEST_SKIP() << "this build has no PDF statements";
    }
    ASSERT_EQ(result.exit_status, 0) << result.describe();
    // No ligatures: "fi" is extracted (and found by a search) as the two letters typed, never as "ﬁ".
    const std::string text = tool("pdftotext -layout '" + target.string() + "' -");
    EXPECT_THAT(text, Not(HasSubstr("\xEF\xAC\x81")));
    EXPECT_THAT(text, HasSubstr("Extras fișă membru"));
    EXPECT_THAT(text, HasSubstr("POPESCU ION"));
    EXPECT_THAT(text, HasSubstr("1850101123456"));
    EXPECT_THAT(text, HasSubstr("01.01.2020 – 31.12.2021"));
    EXPECT_THAT(text, HasSubstr("1787.50"));  // total paid in
    // The digest must appear as one unbroken run of 64 characters. A layout that wrapped it onto a
    // second line would fail here, and a reader could no longer find it with a search.
    EXPECT_THAT(text, HasSubstr(sha256sum(woc() / "BAZA.WOK")));
    EXPECT_THAT(text, HasSubstr(sha256sum(woc() / "ARHCONT.WOK")));

    // pdftotext ends every page with a form feed. The long sections (deposits, cash, journal: each
    // starts with "An arhivă") run over every page but the first and the last, and each of those
    // pages starts again with the caption row of the section it continues.
    std::vector<std::string> pages;
    // Cuts the text at each form feed. Whatever follows the last one is not a page and is left
    // out, so pages.size() is the page count that the footer has to agree with.
    for (std::size_t start = 0, end; (end = text.find('\f', start)) != std::string::npos; start = end + 1) {
        pages.push_back(text.substr(start, end - start));
    }
    ASSERT_GE(pages.size(), 3u);
    // Starts at the second page and stops before the last. Writing the bound as p + 1 < size
    // avoids subtracting from an unsigned size.
    for (std::size_t p = 1; p + 1 < pages.size(); ++p)
        EXPECT_THAT(pages[p], HasSubstr("An arhivă")) << "page " << p + 1;
    const std::string count = std::to_string(pages.size());
    EXPECT_THAT(pages.back(), HasSubstr("Pagina " + count + " din " + count));

    const std::string fonts = tool("pdffonts '" + target.string() + "'");
    std::istringstream lines(fonts);
    int listed = 0;
    for (std::string line; std::getline(lines, line);) {
        // The first two lines pdffonts prints are the column titles and a rule of dashes; each
        // line after them is one font.
        if (line.starts_with("name") || line.starts_with("----")) continue;
        ++listed;
        // Read from the right, a line ends with the two numbers of the font's object ID, before
        // them the columns for Unicode map and subset, and before those the one for embedding. The
        // first of these three must be "yes"; the other two may be either.
        EXPECT_THAT(line, ::testing::ContainsRegex(" yes +(yes|no) +(yes|no) +[0-9]+ +[0-9]+$"))
            << "not embedded: " << line;
    }
    // With no fonts listed, the loop above would pass without having checked anything.
    EXPECT_GT(listed, 0);

    const RunResult verified = run({"--verify", target.string()});
    EXPECT_EQ(verified.exit_status, 0) << verified.describe();
    EXPECT_THAT(verified.out, HasSubstr("2021/07/BAZA.WOK: identic"));
}

// The C.A.R. of institutie.ini beside the settings file heads every page of the PDF (a hostile
// name stays one line, without its controls), the member's number stands with its label, the
// signatures close it, and the CSV carries the same identity and signatures; both verify.
TEST_F(StatementFiles, InstitutionOnEveryPageAndSignaturesAtTheEnd) {
    if (tool("command -v pdftotext").empty()) GTEST_SKIP() << "poppler-utils is not installed";
    {
        // The block closes the stream, so the file is complete on disk before the binary starts.
        std::ofstream file(out_.path() / "institutie.ini", std::ios::binary);
        // The literal is cut into pieces because a \x escape takes in every hex digit that
        // follows: the "a" after \x9B or the "c" after \x83 would otherwise become part of the
        // number. The name holds U+202E, which reverses the direction of text, and the address
        // holds an escape character.
        file << "denumire = C.A.R. Speran\xC8\x9B"
                "a \xE2\x80\xAE"
                "u\xC4\x83"
                "caB\n"
                "adresa = Str. M\xC4\x83r\xC4\x83\xC8\x99"
                "e\xC8\x99ti nr. 4\x1b[2J, Bac\xC4\x83u\n"
                "cod_fiscal = RO 4278321\n";
    }
    const fs::path target = out_.path() / "extras.pdf";
    const RunResult result = run({"--statement", "0", "--out", target.string()});
    if (result.exit_status != 0 && result.err.find("PDF nu este disponibil") != std::string::npos) {
        GTEST_SKIP() << "this build has no PDF statements";
    }
    ASSERT_EQ(result.exit_status, 0) << result.describe();
    const std::string text = tool("pdftotext -layout '" + target.string() + "' -");
    std::vector<std::string> pages;
    for (std::size_t start = 0, end; (end = text.find('\f', start)) != std::string::npos; start = end + 1) {
        pages.push_back(text.substr(start, end - start));
    }
    ASSERT_GE(pages.size(), 3u);
    for (std::size_t p = 0; p < pages.size(); ++p) {
        SCOPED_TRACE(p + 1);
        // The first line of every page: the name (its override dropped) and the fiscal code.
        const std::string first = pages[p].substr(0, pages[p].find('\n'));
        // The pattern is anchored at both ends, so the line may hold nothing but the name and the
        // fiscal code. The two control characters fare differently: the override vanishes from the
        // name, while the escape in the address below is replaced by U+FFFD.
        EXPECT_THAT(first, ::testing::ContainsRegex("^ *C\\.A\\.R\\. Speranța u\xC4\x83"
                                                    "caB +Cod fiscal: RO 4278321$"));
        EXPECT_THAT(pages[p], HasSubstr("Adresa: Str. Mărășești nr. 4\xEF\xBF\xBD[2J, Bacău"));
        EXPECT_THAT(pages[p], HasSubstr("Extras fișă membru — POPESCU ION — nr. membru 4090"));
        EXPECT_THAT(pages[p], Not(HasSubstr("\xE2\x80\xAE")));
    }
    EXPECT_THAT(pages.front(), ::testing::ContainsRegex("Nr\\. membru \\(fișă\\) +4090"));
    EXPECT_THAT(pages.front(), ::testing::ContainsRegex("Cod membru +12"));
    EXPECT_THAT(pages.front(), ::testing::ContainsRegex("Înregistrarea în BAZA\\.WOK +nr\\. 0 \\(numărând de la 0\\)"));
    // The signatures belong after the last journal heading and before the provenance, and the
    // positions in the extracted text show that order.
    const std::size_t made = text.find("Întocmit,");
    ASSERT_NE(made, std::string::npos);
    EXPECT_LT(text.rfind("Rânduri de jurnal"), made);
    EXPECT_LT(made, text.rfind("Proveniență"));
    EXPECT_THAT(text, ::testing::ContainsRegex("Întocmit, +Verificat,"));
    EXPECT_THAT(reliability::read_text(out_.path() / "extras.proveniență.txt"),
                HasSubstr("Filtru instituție: C.A.R. Speranța u\xC4\x83"
                          "caB; adresa: Str. Mărășești nr. 4\xEF\xBF\xBD[2J, "
                          "Bacău; cod fiscal: RO 4278321\n"));
    const RunResult verified = run({"--verify", target.string()});
    EXPECT_EQ(verified.exit_status, 0) << verified.describe();

    // The sidecar's name is built from the target's name without its extension. An extras.csv
    // would share extras.proveniență.txt with the PDF and replace it, hence the different name.
    const fs::path csv = out_.path() / "extras-tabel.csv";  // its sidecar beside the PDF's
    const RunResult csv_written = run({"--statement", "0", "--out", csv.string()});
    ASSERT_EQ(csv_written.exit_status, 0) << csv_written.describe();
    const auto rows = parse_csv(reliability::read_text(csv).substr(3), ';');
    ASSERT_GE(rows.size(), 6u);
    // Institution rows use the same eight columns as every other row, with the text in column 3
    // and the rest empty. They come straight after the captions, with the name in row 1 and the
    // fiscal code in row 3.
    EXPECT_EQ(rows[1], (std::vector<std::string>{"Instituție", "", "",
                                                 "Denumire: C.A.R. Speranța u\xC4\x83"
                                                 "caB",
                                                 "", "", "", ""}));
    EXPECT_EQ(rows[3][3], "Cod fiscal: RO 4278321");
    std::size_t last = rows.size() - 1;
    while (last > 0 && rows[last].size() < 2) --last;  // the line end after the last row
    EXPECT_EQ(rows[last - 1][0], "Semnături");
    EXPECT_EQ(rows[last - 1][3], "Întocmit: nume, semnătură, ștampilă");
    EXPECT_EQ(rows[last][3], "Verificat: nume, semnătură, ștampilă");
    const RunResult csv_verified = run({"--verify", csv.string()});
    EXPECT_EQ(csv_verified.exit_status, 0) << csv_verified.describe();

    // Without the file: the receipt template's name, and nothing else, on every page.
    fs::remove(out_.path() / "institutie.ini");
    // The target still exists from the first run, so without --force this run would be refused.
    ASSERT_EQ(run({"--statement", "0", "--out", target.string(), "--force"}).exit_status, 0);
    const std::string plain = tool("pdftotext -layout '" + target.string() + "' -");
    EXPECT_THAT(plain.substr(0, plain.find('\n')),
                ::testing::ContainsRegex("^ *Factura normala / Chitanta C\\.A\\.R\\.$"));
    EXPECT_THAT(plain, Not(HasSubstr("Cod fiscal:")));
}

TEST_F(StatementFiles, RefusedTargetsLeaveEverythingAsItWas) {
    const fs::path baza = woc() / "BAZA.WOK";
    const std::string before = sha256sum(baza);
    fs::create_symlink(baza, out_.path() / "legatura.csv");
    std::error_code linked;
    // Some file systems do not allow hard links. The error_code overload reports that instead of
    // throwing, and the case is then left out of the list.
    fs::create_hard_link(baza, out_.path() / "fizic.csv", linked);
    struct Case {
        const char* what;
        fs::path target;
    };
    std::vector<Case> cases = {
        {"inside the WOC directory", woc() / "extras.csv"},
        {"an archive folder", archive_.root() / console_test::kOlderWocRelative / "extras.xlsx"},
        {"below an archive folder", archive_.path("woc/2020/12/copii") / "extras.csv"},
        {"the FIR directory", fir() / "extras.csv"},
        {"a legacy file", baza},
        {"a symbolic link to one", out_.path() / "legatura.csv"},
    };
    if (!linked) cases.push_back({"a hard link to one", out_.path() / "fizic.csv"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // directory_iterator throws on a folder that does not exist, so the parent folder of every
        // case has to be there already.
        const auto folder_before = entries(c.target.parent_path());
        // --force is given so that an existing target cannot be the reason for the refusal: the
        // flag allows replacing an old export, never writing into the archive or through a link to
        // it.
        const RunResult result = run({"--statement", "0", "--out", c.target.string(), "--force"});
        EXPECT_EQ(result.exit_status, 1) << result.describe();
        EXPECT_THAT(result.err, HasSubstr("Refuzat"));
        EXPECT_EQ(entries(c.target.parent_path()), folder_before);
    }
    EXPECT_EQ(sha256sum(baza), before);
    // The skip comes last so that all the other cases have run by then; it only records that the
    // hard link was not tried.
    if (linked) GTEST_SKIP() << "hard links are refused here: " << linked.message();
}

TEST_F(StatementFiles, ExistingTargetOnlyWithForce) {
    const fs::path target = out_.path() / "extras.csv";
    // A short marker that no export could produce, so the checks below can tell an untouched file
    // from one that was replaced or cut short.
    reliability::write_text(target, "vechi");
    RunResult result = run({"--statement", "0", "--out", target.string()});
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_THAT(result.err, HasSubstr("--force"));
    EXPECT_EQ(reliability::read_text(target), "vechi");
    result = run({"--statement", "0", "--out", target.string(), "--force"});
    EXPECT_EQ(result.exit_status, 0) << result.describe();
    EXPECT_TRUE(reliability::read_text(target).starts_with("\xEF\xBB\xBF"));
}

TEST_F(StatementFiles, FailedWritesLeaveNoFileAndNoTemporary) {
    // The folder in the path does not exist, and the program must say so rather than create it.
    RunResult missing = run({"--statement", "0", "--out", (out_.path() / "nu-exista" / "extras.csv").string()});
    EXPECT_EQ(missing.exit_status, 1);
    EXPECT_THAT(missing.err, HasSubstr("directorul nu există"));

    // A small file system of its own can be filled up without touching the real disk. Where it
    // cannot be mounted, the rest of the test is skipped, and the check of the missing folder
    // above has already run.
    auto mount = reliability::ScratchMount::tmpfs(out_.path() / "plin");
    if (!mount) GTEST_SKIP() << mount.error();
    reliability::write_text(out_.path() / "plin" / "vechi.csv", "CSV vechi");
    reliability::write_text(out_.path() / "plin" / "vechi.proveniență.txt", "proveniență veche");
    // Written before the disk is filled so that its one block is certain to exist. Removing it
    // later frees a known amount of space, 4096 bytes.
    reliability::write_text(out_.path() / "plin" / "rezerva", std::string(4096, 'r'));
    // Fill the 4 MiB file system to the last block.
    {
        // Large blocks fill most of the space quickly, but may stop with less than one block to
        // spare. The second file then takes up the rest byte by byte until a write fails.
        std::ofstream filler(out_.path() / "plin" / "umplutura", std::ios::binary);
        const std::string block(64 * 1024, 'x');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) {}
    }
    {
        std::ofstream last(out_.path() / "plin" / "ultimul", std::ios::binary);
        while (last.put('x')) {}
    }
    // One page left: room for a new sidecar, not for a new CSV. Over an old pair, neither changes.
    fs::remove(out_.path() / "plin" / "rezerva");
    // Taken after the reserve is removed, so the listing holds what each refused run must leave
    // behind.
    const auto before = entries(out_.path() / "plin");
    // A new CSV, a new XLSX and a CSV over an existing pair. The old pair's contents are checked
    // after each of the three, since an unchanged listing would not show a file that had been
    // emptied or half replaced.
    for (const char* name : {"extras.csv", "extras.xlsx", "vechi.csv"}) {
        SCOPED_TRACE(name);
        const RunResult full = run({"--statement", "0", "--force", "--out", (out_.path() / "plin" / name).string()});
        EXPECT_EQ(full.exit_status, 1) << full.describe();
        EXPECT_THAT(full.err, HasSubstr("spațiu insuficient pe disc"));
        EXPECT_EQ(entries(out_.path() / "plin"), before);
        EXPECT_EQ(reliability::read_text(out_.path() / "plin" / "vechi.csv"), "CSV vechi");
        EXPECT_EQ(reliability::read_text(out_.path() / "plin" / "vechi.proveniență.txt"), "proveniență veche");
    }
}

TEST_F(StatementFiles, BatchWritesOneFilePerMemberNamedByCardAndName) {
    const fs::path folder = out_.path() / "extrase";
    fs::create_directory(folder);
    const RunResult result = run({"--statement", "all", "--format", "csv", "--out", folder.string()});
    ASSERT_EQ(result.exit_status, 0) << result.describe();
    // The progress count goes to standard error, and the closing summary, checked in the next
    // test, to standard output.
    EXPECT_THAT(result.err, HasSubstr("Extrase: 4 din 4"));
    EXPECT_EQ(entries(folder), (std::vector<std::string>{
                                   "12 VASILESCU-DUMITRESCU MIHAI.csv", "12 VASILESCU-DUMITRESCU MIHAI.proveniență.txt",
                                   "15 GHEORGHIU-DEJ ALEXANDRINA.csv", "15 GHEORGHIU-DEJ ALEXANDRINA.proveniență.txt",
                                   "4090 POPESCU ION.csv", "4090 POPESCU ION.proveniență.txt", "77 ŞTEFĂNESCU ANA.csv",
                                   "77 ŞTEFĂNESCU ANA.proveniență.txt"}));
}

// Members whose statements would get the same file name: the same card and name, blank records,
// names that differ only in case (one file on a Windows or FAT folder). Every one gets its own
// file, a second run with --force replaces each with its own again, and the summary counts the
// files that stand.
TEST_F(StatementFiles, BatchNamesNeverMeetAndTheCountIsOfTheFilesThatStand) {
    // The balances run from 10 upwards in record order, so balance minus 10 is the record's index.
    // That is the one thing that tells records with the same name and card apart.
    archive_.write(console_test::kWocRelative, "BAZA.WOK",
                   fixtures::encode_records(std::vector<fixtures::MemberFields>{
                       {.name = "POPESCU ION", .card_number = 4090, .fund_balance = 10},
                       {.name = "POPESCU ION", .card_number = 4090, .fund_balance = 11},
                       {.fund_balance = 12},  // blank name and card
                       {.fund_balance = 13},
                       {.name = "Ana Pop", .card_number = 5, .fund_balance = 14},
                       {.name = "ANA POP", .card_number = 5, .fund_balance = 15},
                       {.name = "ŞTEFĂNESCU ANA", .card_number = 77, .fund_balance = 16}}));
    // In record order, so a position here is also a member index. Every member of a clashing group
    // gets the index, the first one included, and a blank record falls back to card 0. The last
    // name is unique and stays without a suffix.
    const std::vector<std::string> stems = {
        "4090 POPESCU ION (index 0)", "4090 POPESCU ION (index 1)", "0 (index 2)",      "0 (index 3)",
        "5 Ana Pop (index 4)",        "5 ANA POP (index 5)",        "77 ŞTEFĂNESCU ANA"};
    const fs::path folder = out_.path() / "extrase";
    fs::create_directory(folder);
    for (const bool force : {false, true}) {
        SCOPED_TRACE(force ? "again with --force" : "first run");
        std::vector<std::string> args = {"--statement", "all", "--format", "csv", "--out", folder.string()};
        if (force) args.push_back("--force");
        const RunResult result = run(args);
        ASSERT_EQ(result.exit_status, 0) << result.describe();
        EXPECT_THAT(result.out, HasSubstr("Extrase scrise: 7 din 7 în"));
        std::vector<std::string> expected;
        for (const std::string& stem : stems) {
            expected.push_back(stem + ".csv");
            expected.push_back(stem + ".proveniență.txt");
        }
        std::ranges::sort(expected);
        EXPECT_EQ(entries(folder), expected);
        // Each file holds its own member's statement: the balance says which record it is.
        for (std::size_t index = 0; index < stems.size(); ++index) {
            const std::string csv = reliability::read_text(folder / (stems[index] + ".csv"));
            // The two semicolons enclose an empty column between the description and the amount.
            // For index 2 the text looked for is "Sold fond social;;12.00".
            EXPECT_THAT(csv, HasSubstr("Sold fond social;;" + std::to_string(index + 10) + ".00")) << stems[index];
            EXPECT_THAT(reliability::read_text(folder / (stems[index] + ".proveniență.txt")),
                        HasSubstr("Filtru membru: index " + std::to_string(index) + " "));
        }
    }
}

// Targets that broke the writes before: names as long as a file name may be (the temporary and
// the lock names must still fit), and an old pair while another writer holds its lock.
TEST_F(StatementFiles, HostileTargets) {
    const fs::path held_pair = out_.path() / "ocupat.csv";
    reliability::write_text(held_pair, "CSV vechi");
    reliability::write_text(provenance_sidecar_path(held_pair), "proveniență veche");
    struct Case {
        const char* what;
        fs::path target;
        bool written;
        std::string message;  // on standard error when not written
    };
    // The limit is 255 bytes, not characters. The suffix ".proveniență.txt" takes 18 bytes,
    // because ț and ă take two each, so a stem of 237 bytes gives a sidecar name of exactly 255
    // and one of 238 gives 256. For the XLSX, 250 + 5 makes 255.
    const std::vector<Case> cases = {
        {"an XLSX name of 255 bytes", out_.path() / (std::string(250, 'x') + ".xlsx"), true, ""},
        {"a CSV whose sidecar's name has 255 bytes", out_.path() / (std::string(237, 'c') + ".csv"), true, ""},
        {"an old pair another writer holds", held_pair, false, "alt proces scrie chiar acum același fișier"},
        {"a CSV whose sidecar's name would be too long", out_.path() / (std::string(238, 'c') + ".csv"), false,
         "numele fișierului este prea lung"},
    };
    // What the runs wrote: config.ini is the program's own, written by the first run.
    const auto outputs = [&] {
        auto names = entries(out_.path());
        // Without this the first run would seem to leave an extra file, because config.ini does
        // not exist yet when its listing is taken.
        std::erase(names, "config.ini");
        return names;
    };
    // The lock is taken in the test's own process and stays in scope through every run, so the
    // binary meets it as another writer's. It covers one pair alone: the cases with other targets
    // must still succeed while it is held.
    auto lock = lock_output(held_pair);
    ASSERT_TRUE(lock.has_value()) << lock.error().message();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto before = outputs();
        const RunResult result = run({"--statement", "0", "--force", "--out", c.target.string()});
        if (c.written) {
            EXPECT_EQ(result.exit_status, 0) << result.describe();
            // The file (and its sidecar) and nothing else: no temporary, no lock file.
            auto expected = before;
            // A CSV adds two names to the listing, its own and its sidecar's; an XLSX adds one.
            expected.push_back(c.target.filename().string());
            if (c.target.extension() == ".csv")
                expected.push_back(provenance_sidecar_path(c.target).filename().string());
            std::ranges::sort(expected);
            EXPECT_EQ(outputs(), expected);
        } else {
            EXPECT_EQ(result.exit_status, 1) << result.describe();
            EXPECT_THAT(result.err, HasSubstr(c.message));
            EXPECT_EQ(outputs(), before);
        }
    }
    EXPECT_EQ(reliability::read_text(held_pair), "CSV vechi");
    EXPECT_EQ(reliability::read_text(provenance_sidecar_path(held_pair)), "proveniență veche");
}

// Two runs writing the same pair side by side, again and again: each writes its whole pair or is
// refused, and the pair on disk is always one run's CSV with that same run's sidecar.
TEST_F(StatementFiles, TwoRunsWritingTheSamePairSideBySideNeverMixThem) {
    const fs::path target = out_.path() / "extras.csv";
    // The social fund balance of the first two standard members, by index. The sidecar names the
    // index and the CSV holds the balance, so the two files can be matched against each other.
    const std::map<std::string, std::string> balance_of = {{"0", "1500.50"}, {"1", "320.00"}};
    const std::regex member_line("Filtru membru: index ([01]) ");
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        RunResult first;
        RunResult second;
        // The second run is started from another thread so that both processes overlap. Its result
        // is written there and read only after join. --force is needed because from the second
        // round on the pair already exists.
        std::thread other([&] { second = run({"--statement", "1", "--force", "--out", target.string()}); });
        first = run({"--statement", "0", "--force", "--out", target.string()});
        other.join();
        // Both runs may succeed if one finishes before the other starts. A run that loses must end
        // with status 1 and the message that another process is writing the file; any other
        // failure counts as an error.
        for (const RunResult* result : {&first, &second}) {
            if (result->exit_status != 0) {
                EXPECT_EQ(result->exit_status, 1) << result->describe();
                EXPECT_THAT(result->err, HasSubstr("alt proces scrie chiar acum același fișier")) << result->describe();
            }
        }
        const std::string sidecar = reliability::read_text(provenance_sidecar_path(target));
        std::smatch member;
        // The match refers into the sidecar's text, so that string must be a named variable that
        // outlives it. In the first round this also shows that at least one run succeeded, since
        // no sidecar existed before.
        ASSERT_TRUE(std::regex_search(sidecar, member, member_line)) << sidecar;
        EXPECT_THAT(reliability::read_text(target), HasSubstr("Sold fond social;;" + balance_of.at(member[1])));
        EXPECT_EQ(entries(out_.path()),
                  (std::vector<std::string>{"config.ini", "extras.csv", "extras.proveniență.txt"}));
    }
}

}  // namespace
}  // namespace veltora
