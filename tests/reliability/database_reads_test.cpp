// The database export when reads of a journal fail (EIO injected by strace into one read after
// another): whatever read fails, the file is listed with what was skipped and why, the rows that
// are there are those of their bytes, and no record is guessed.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>

#include "reliability/hostile_archive.hpp"
#include "reliability/process_run.hpp"
#include "reliability/syscall_trace.hpp"

namespace veltora::reliability {
namespace {

TEST(DatabaseReads, FailedReadsAreListedAndNeverGuessed) {
    const auto strace = find_strace();
    ASSERT_TRUE(strace.has_value()) << "strace is not installed (scripts/install-deps installs it)";
    const HostileArchive archive;
    const fs::path journal = fs::canonical(archive.woc() / "ARHCONT.WOK");
    const std::uint64_t records = fs::file_size(journal) / 82;
    const std::string script = std::string(VELTORA_SOURCE_DIR) + "/tests/export/read_database.py";
    const std::regex file_line("file 2021/07/ARHCONT\\.WOK (\\d+) (\\d+) (\\d+) (.*)");
    int runs_with_skipped_records = 0;
    // The failing read moves through the program's reads of the file: the audit's, the hash's, the
    // batch of records, then the record-by-record reads that follow a failed batch. strace counts
    // the reads of each thread apart, and the audit reads the file on whichever thread is free, so
    // a round may miss the batch: the rounds go on (at most three) until one run has failed a
    // single record's read.
    for (int run_number = 0; run_number < 8 || (runs_with_skipped_records == 0 && run_number < 24); ++run_number) {
        const int first = run_number % 8 + 1;
        SCOPED_TRACE("reads " + std::to_string(first) + " and " + std::to_string(first + 1) + " fail");
        const TempDir out("veltora-db-reads");
        const fs::path db = out.path() / "arhiva.sqlite";
        const RunResult run = run_process(
            {.argv = {strace->string(), "-f", "-qq", "-o", "/dev/null", "-P", journal.string(), "-e", "trace=pread64",
                      "-e", "inject=pread64:error=EIO:when=" + std::to_string(first) + ".." + std::to_string(first + 1),
                      "--", VELTORA_BINARY, "--cli", "--export-db", db.string()},
             .cwd = archive.root(),
             .set_env = {kTracedSanitizerOptions},
             .timeout = std::chrono::seconds(90)});
        ASSERT_EQ(run.exit_status, 0) << run.describe();
        std::istringstream facts(command_output("python3 '" + script + "' '" + db.string() + "' 2>&1"));
        std::smatch m;
        bool listed = false;
        bool decoded = false;
        std::string woc_rows;
        for (std::string line; std::getline(facts, line);) {
            decoded = decoded || line.starts_with("raw_rows_checked ");
            if (line.starts_with("rows journal_lines ")) woc_rows = line.substr(line.rfind(' ') + 1);
            if (!std::regex_match(line, m, file_line)) continue;
            listed = true;
            const std::uint64_t count = std::stoull(m[1]), rows = std::stoull(m[2]), skipped = std::stoull(m[3]);
            const std::string reason = m[4];
            if (count == 0) {
                EXPECT_EQ(rows, 0u);  // refused whole (its hash could not be read): said, with no rows
                EXPECT_NE(reason, "-");
            } else {
                EXPECT_EQ(count, records);
                EXPECT_EQ(rows + skipped, records);
                if (skipped > 0) {
                    ++runs_with_skipped_records;
                    EXPECT_TRUE(reason.starts_with("înregistrări necitite: Eroare I/O")) << reason;
                } else {
                    EXPECT_EQ(reason, "-");
                }
            }
            EXPECT_EQ(woc_rows, std::to_string(rows));
        }
        EXPECT_TRUE(listed);
        EXPECT_TRUE(decoded) << "the rows written do not decode to their bytes";
    }
    EXPECT_GT(runs_with_skipped_records, 0) << "no run failed a single record's read";
}

}  // namespace
}  // namespace veltora::reliability
