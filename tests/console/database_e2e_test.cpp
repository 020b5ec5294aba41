// --export-db end to end on the generated samples: the database read back with Python's standard
// sqlite3 module agrees with what the console reports about the same archive, --verify follows the
// archive, the CNP policy is stated and applied, a signal leaves nothing behind.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "reliability/process_run.hpp"
#include "support/legacy_writers.hpp"

namespace veltora::console {
namespace {

#ifdef VELTORA_SAMPLE_TOOL

namespace fs = std::filesystem;
namespace fx = veltora::fixtures;
using reliability::RunResult;
using ::testing::HasSubstr;

// Runs the real program as a child process over a freshly generated sample archive and judges it
// from outside, by exit status, printed text and the database it wrote. A Python script turns that
// database into plain fact lines, and the tests look for exact lines or prefixes among them.
// Expected figures come mostly from the program's own console reports on the same archive,
// rewritten into the form of the fact lines, so the two outputs check each other. Archive and
// database sit in separate folders, which lets a test damage one or inspect the other alone.
RunResult run(const fs::path& cwd, std::vector<std::string> args, const std::string& input = "") {
    args.insert(args.begin(), VELTORA_BINARY);
    return reliability::run_process(
        {.argv = args, .cwd = cwd, .stdin_text = input, .timeout = std::chrono::minutes(2)});
}

// Generates into the working directory, so the archive lands directly under `root`, where a later
// run started in that folder finds it. The caller has to check the exit status itself.
RunResult sample(const fs::path& root, const char* size) {
    return reliability::run_process(
        {.argv = {VELTORA_SAMPLE_TOOL, "--size", size, "--out", "."}, .cwd = root, .timeout = std::chrono::minutes(2)});
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Compares whole lines, so a figure that merely begins with the expected digits does not count as
// found.
bool has_line(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// "35515.09" -> "3551509"; "-1450.00" -> "-145000".
std::string bani_text(std::string amount) {
    std::erase(amount, '.');
    const bool negative = amount.starts_with('-');
    if (negative) amount.erase(0, 1);
    // An amount of zero keeps its last digit: "-0.00" becomes "000" here, no other digit is found,
    // the minimum gives 2, and the remaining "0" then gets no sign. The input needs two decimals,
    // since only the point is dropped.
    amount.erase(0, std::min(amount.find_first_not_of('0'), amount.size() - 1));
    return (negative && amount != "0" ? "-" : "") + amount;
}

std::vector<std::string> read_back(const fs::path& database) {
    const std::string script = std::string(VELTORA_SOURCE_DIR) + "/tests/export/read_database.py";
    // Standard error is merged in, so a Python failure turns up among the facts and is shown by
    // the assertions that print them.
    return lines_of(reliability::command_output("python3 '" + script + "' '" + database.string() + "' 2>&1"));
}

// Each test gets its own archive and output folder, because the tests shorten, extend and
// overwrite files in them.
class DatabaseEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        const RunResult made = sample(archive_.root(), "small");
        // A fatal failure in SetUp keeps the test body from running on an incomplete archive.
        ASSERT_EQ(made.exit_status, 0) << made.describe();
    }
    fx::FixtureArchive archive_;
    fx::FixtureArchive out_;
};

TEST_F(DatabaseEndToEnd, ReadBackWithPythonAgreesWithTheConsoleReports) {
    // One archive folder's documents three bytes short of a whole record: listed, skipped, never guessed.
    const fs::path cut = archive_.root() / "woc/2021/06/ACTE.WOK";
    fs::resize_file(cut, fs::file_size(cut) - 3);
    const fs::path db = out_.path() / "arhiva.sqlite";
    const RunResult exported = run(archive_.root(), {"--cli", "--export-db", db.string()});
    ASSERT_EQ(exported.exit_status, 0) << exported.describe();
    // The shortened file still counts towards the ten on standard error; the summary on standard
    // output is where it appears as unread.
    EXPECT_THAT(exported.err, HasSubstr("Baza de date: 10 din 10 fișiere\n"));
    EXPECT_THAT(exported.out, HasSubstr("  fișiere: 10 (necitite: 1), înregistrări necitite: 0\n"));

    const std::vector<std::string> facts = read_back(db);
    // Fatal, because the comparisons below mean nothing if the script failed or the database is
    // damaged.
    ASSERT_TRUE(has_line(facts, "integrity ok")) << ::testing::PrintToString(facts);
    EXPECT_TRUE(has_line(facts, "foreign_key_violations 0"));
    EXPECT_TRUE(has_line(facts, "strict_tables 13"));
    EXPECT_TRUE(has_line(facts, "meta cnp_policy full"));
    EXPECT_TRUE(std::any_of(facts.begin(), facts.end(), [](const std::string& l) {
        return l.starts_with("raw_rows_checked ");
    })) << "the raw bytes of the sample rows did not decode to their fields";
    EXPECT_TRUE(std::any_of(facts.begin(), facts.end(), [](const std::string& l) {
        return l.starts_with("file 2021/06/ACTE.WOK 0 0 0 Dimensiune invalidă pentru");
    }));

    // The registers as the console's file summary and receipt search count them.
    const RunResult summary = run(archive_.root(), {"--cli", "-i"}, "exit\n");
    // The matches point into the searched string, so that string must outlive their use; each
    // group is copied or used before the next search overwrites it.
    std::smatch m;
    for (auto [pattern, table] :
         {std::pair{"BAZA\\.WOK +: (\\d+) membri", "members"}, std::pair{"CONTURI\\.WOK +: (\\d+) conturi", "accounts"},
          std::pair{"GIRANT\\.WOK +: (\\d+) giranți", "guarantors"}}) {
        ASSERT_TRUE(std::regex_search(summary.out, m, std::regex(pattern))) << pattern;
        const std::string count = m[1];
        // The fact line carries two numbers after the table name, and both have to equal the
        // console's count.
        EXPECT_TRUE(has_line(facts, std::string("rows ") + table + " " + count + " " + count)) << table;
    }
    const RunResult receipts = run(archive_.root(), {"--cli", "--vouchers", ""});
    ASSERT_TRUE(std::regex_search(receipts.out, m, std::regex("Găsite: (\\d+)")));
    EXPECT_TRUE(std::any_of(facts.begin(), facts.end(), [&](const std::string& l) {
        // The space before the count stops a total of 12 from matching a line that ends in 112.
        return l.starts_with("rows documents ") && l.ends_with(" " + std::string(m[1]));
    }));

    // Every yearly total and every year-and-account figure of the audit's summary, as the console
    // writes them (its CSV of the summary holds every row): in control_totals, and again when summed
    // from the journal rows themselves.
    const fs::path audit_folder = out_.path("audit");
    const RunResult audit =
        run(archive_.root(), {"--cli", "--audit", "--out", audit_folder.string(), "--format", "csv"});
    // Status 0 is expected although one ACTE.WOK was shortened above.
    ASSERT_EQ(audit.exit_status, 0) << audit.describe();
    const std::regex year_total("^an: totalul balanței;(\\d{4});(\\d+);(-?[\\d.]+);(-?[\\d.]+);");
    // The row count is matched but not captured, which keeps the two amounts in groups 3 and 4 for
    // both patterns. A row "an și cont;2020 · 5311;12;100.00;-20.50;" yields the fact "trial 2020
    // 5311 10000 -2050".
    const std::regex year_account("^an și cont;(\\d{4}) · ([^;]+);\\d+;(-?[\\d.]+);(-?[\\d.]+);");
    std::size_t years = 0;
    std::size_t accounts = 0;
    for (const std::string& line : lines_of(reliability::read_text(audit_folder / "audit-8-rezumat.csv"))) {
        if (std::regex_search(line, m, year_total)) {
            const std::string figures =
                std::string(m[1]) + " " + std::string(m[2]) + " " + bani_text(m[3]) + " " + bani_text(m[4]);
            EXPECT_TRUE(has_line(facts, "audit_year " + figures)) << figures;
            EXPECT_TRUE(has_line(facts, "rows_year " + figures)) << figures;
            ++years;
        } else if (std::regex_search(line, m, year_account)) {
            const std::string figures =
                std::string(m[1]) + " " + std::string(m[2]) + " " + bani_text(m[3]) + " " + bani_text(m[4]);
            EXPECT_TRUE(has_line(facts, "trial " + figures)) << figures;
            ++accounts;
        }
    }
    // Without these counts the loop would pass on a file where neither pattern matched a line.
    EXPECT_EQ(years, 2u);
    EXPECT_GT(accounts, 10u);
    // The loop proves that each CSV row has its fact; equal counts also catch trial facts that
    // have no CSV row.
    EXPECT_EQ(accounts, static_cast<std::size_t>(std::count_if(
                            facts.begin(), facts.end(), [](const std::string& l) { return l.starts_with("trial "); })));

    // The sqlite3 program opens it too, where it is installed.
    if (reliability::command_output("command -v sqlite3").empty()) {
        // Printed instead of GTEST_SKIP, which would report the whole test as skipped after its
        // main checks have run.
        std::cout << "[ SKIPPED  ] sqlite3 program not installed\n";
    } else {
        EXPECT_EQ(reliability::command_output("sqlite3 '" + db.string() + "' 'SELECT count(*) FROM files'"), "10\n");
    }
}

TEST_F(DatabaseEndToEnd, VerifyFollowsTheArchive) {
    const fs::path db = out_.path() / "arhiva.sqlite";
    ASSERT_EQ(run(archive_.root(), {"--cli", "--export-db", db.string()}).exit_status, 0);
    const RunResult same = run(archive_.root(), {"--cli", "--verify", db.string()});
    EXPECT_EQ(same.exit_status, 0) << same.describe();
    EXPECT_THAT(same.out, HasSubstr("  2020/12/ARHCONT.WOK: identic\n"));
    EXPECT_THAT(same.out, HasSubstr("Toate fișierele sunt identice.\n"));

    const fs::path journal = archive_.root() / "woc/2020/12/ARHCONT.WOK";
    // Growing the file leaves its earlier bytes as they were, and the report is expected to name
    // the size as the difference.
    fs::resize_file(journal, fs::file_size(journal) + 82);
    const RunResult changed = run(archive_.root(), {"--cli", "--verify", db.string()});
    EXPECT_EQ(changed.exit_status, 1);
    EXPECT_THAT(changed.out, HasSubstr("  2020/12/ARHCONT.WOK: dimensiune "));
    // One changed file must not end the listing: the others are still reported.
    EXPECT_THAT(changed.out, HasSubstr("  2021/07/BAZA.WOK: identic\n"));
    EXPECT_THAT(changed.out, HasSubstr("Arhiva s-a schimbat față de extras.\n"));
}

TEST_F(DatabaseEndToEnd, CnpPolicyTargetsAndForce) {
    const fs::path db = out_.path() / "arhiva.sqlite";
    const RunResult masked = run(archive_.root(), {"--cli", "--export-db", db.string(), "--cnp", "masked"});
    ASSERT_EQ(masked.exit_status, 0) << masked.describe();
    const std::vector<std::string> facts = read_back(db);
    EXPECT_TRUE(has_line(facts, "meta cnp_policy masked"));
    EXPECT_TRUE(std::any_of(facts.begin(), facts.end(), [](const std::string& l) {
        // The bullet takes several bytes in UTF-8, so it is grouped; otherwise {7} would repeat
        // its last byte alone. One digit, seven bullets and five digits keep the 13 places of a
        // CNP.
        return std::regex_match(l, std::regex("first_cnp \\d(•){7}\\d{5} 0{16}"));
    })) << ::testing::PrintToString(facts);

    const RunResult again = run(archive_.root(), {"--cli", "--export-db", db.string()});
    EXPECT_EQ(again.exit_status, 1);
    EXPECT_THAT(again.err, HasSubstr("Refuzat: fișierul există deja"));
    EXPECT_EQ(run(archive_.root(), {"--cli", "--export-db", db.string(), "--force"}).exit_status, 0);
    // The policy going from masked to full shows that --force really replaced the earlier
    // database, and that full applies when --cnp is absent.
    EXPECT_TRUE(has_line(read_back(db), "meta cnp_policy full"));

    // The relative target resolves against the working directory, which is the archive itself.
    const RunResult inside = run(archive_.root(), {"--cli", "--export-db", "woc/2021/06/arhiva.sqlite"});
    EXPECT_EQ(inside.exit_status, 1);
    EXPECT_THAT(inside.err, HasSubstr("Refuzat: "));
    EXPECT_FALSE(fs::exists(archive_.root() / "woc/2021/06/arhiva.sqlite"));
    // A fresh file name, so the failure can come from the --cnp value and not from an existing
    // target.
    const RunResult bad =
        run(archive_.root(), {"--cli", "--export-db", (out_.path() / "b.sqlite").string(), "--cnp", "half"});
    EXPECT_EQ(bad.exit_status, 1);
    EXPECT_EQ(bad.first_err_line(), "Eroare: --cnp acceptă full sau masked");
}

// DuckDB's SQLite reader opens it too, where DuckDB and its sqlite extension are installed.
TEST_F(DatabaseEndToEnd, OpensInDuckDbWhereInstalled) {
    if (reliability::command_output("command -v duckdb").empty()) GTEST_SKIP() << "duckdb not installed";
    const fs::path db = out_.path() / "arhiva.sqlite";
    ASSERT_EQ(run(archive_.root(), {"--cli", "--export-db", db.string()}).exit_status, 0);
    const std::string answer =
        reliability::command_output("duckdb -noheader -csv -c \"ATTACH '" + db.string() +
                                    "' AS a (TYPE SQLITE); SELECT count(*) FROM a.files;\" 2>&1");
    // Leaving out the first letter accepts both "Extension" and "extension" in DuckDB's message,
    // which arrives here because standard error is merged in.
    if (answer.find("sqlite") != std::string::npos && answer.find("xtension") != std::string::npos) {
        GTEST_SKIP() << "duckdb's sqlite extension is not installed: " << answer;
    }
    EXPECT_EQ(answer, "10\n");
}

// SIGTERM while the rows go in (the temporary file is there): status 143, no target, no temporary.
TEST(DatabaseInterrupted, SignalWhileWritingLeavesNothing) {
    fx::FixtureArchive archive;
    fx::FixtureArchive out;
    ASSERT_EQ(sample(archive.root(), "large").exit_status, 0);
    const fs::path db = out.path() / "arhiva.sqlite";
    // The output folder starts empty, so the first entry in it is the sign that writing has begun
    // and the process can be stopped.
    const RunResult stopped = reliability::run_process({.argv = {VELTORA_BINARY, "--cli", "--export-db", db.string()},
                                                        .cwd = archive.root(),
                                                        .timeout = std::chrono::minutes(3),
                                                        .stop_when = [&] { return !fs::is_empty(out.path()); }});
    // Fails if the export ended before it could be stopped, in which case the checks below would
    // prove nothing.
    ASSERT_TRUE(stopped.stopped) << stopped.describe();
    // 143 is 128 plus 15, the number of SIGTERM.
    EXPECT_EQ(stopped.exit_status, 143) << stopped.describe();
    EXPECT_THAT(stopped.err, HasSubstr("Eroare: oprit de SIGTERM; baza de date nu a fost scrisă.\n"));
    EXPECT_TRUE(fs::is_empty(out.path())) << "a file was left in the output folder";
}

#endif

}  // namespace
}  // namespace veltora::console
