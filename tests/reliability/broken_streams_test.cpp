// Standard streams that fail: every one-shot report into a full disk or a pipe nobody reads ends
// with status 1 and the "Error: " line; an endless line on standard input, at the prompt or in
// the first-run setup, is refused after 1 MiB with memory staying small.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reliability/hostile_archive.hpp"
#include "reliability/stream_run.hpp"

namespace veltora::reliability {
namespace {

const std::vector<std::vector<std::string>> kOneShotReports = {
    {"--search", "pop"}, {"--ledger", "5311"}, {"--accounts"}, {"--member", "0"}, {"--vouchers", "1471"},
};

TEST(BrokenStreams, OneShotReportThatCannotBeWrittenFails) {
    const HostileArchive archive;
    const TreeSnapshot before = archive.snapshot();
    struct Output {
        StdoutTo to;
        const char* name;
        std::string error_line;
    };
    const Output outputs[] = {
        {StdoutTo::DevFull, "/dev/full",
         R"(Error: Io(Os { code: 28, kind: StorageFull, message: "No space left on device" }))"},
        {StdoutTo::ClosedPipe, "closed pipe",
         R"(Error: Io(Os { code: 32, kind: BrokenPipe, message: "Broken pipe" }))"},
    };
    for (const std::vector<std::string>& report : kOneShotReports) {
        // The same report into a file works, so the failure below is the output's alone.
        const StreamRunResult fine = run_with_streams({.args = report, .cwd = archive.root()});
        EXPECT_EQ(fine.exit_status, 0) << report[0] << ": " << fine.describe();
        EXPECT_TRUE(fine.err.empty()) << report[0] << ": " << fine.err;
        EXPECT_GT(fine.out.size(), 200u) << report[0];

        for (const Output& output : outputs) {
            SCOPED_TRACE(report[0] + " into " + output.name);
            const StreamRunResult run =
                run_with_streams({.args = report, .cwd = archive.root(), .stdout_to = output.to});
            EXPECT_FALSE(run.timed_out);
            EXPECT_EQ(run.signal, 0) << run.describe();
            EXPECT_EQ(run.exit_status, 1) << run.describe();
            EXPECT_EQ(run.first_err_line(), output.error_line);
        }
    }
    EXPECT_TRUE(tree_differences(before, archive.snapshot()).empty());
}

// The prompt already stopped on a failed flush; it names the same error as the reports.
TEST(BrokenStreams, InteractiveConsoleIntoAFullDisk) {
    const HostileArchive archive;
    write_text(archive.root() / "commands", "list\nquit\n");
    const StreamRunResult run = run_with_streams({.args = {"--cli"},
                                                  .cwd = archive.root(),
                                                  .stdin_from = archive.root() / "commands",
                                                  .stdout_to = StdoutTo::DevFull});
    EXPECT_EQ(run.exit_status, 1) << run.describe();
    EXPECT_EQ(run.first_err_line(),
              R"(Error: Io(Os { code: 28, kind: StorageFull, message: "No space left on device" }))");
}

const std::string kLineTooLong = R"(Error: Io(Custom { kind: InvalidData, message: "input line longer than 1 MiB" }))";
// Far above the 1 MiB line, far below what an unbounded read of /dev/zero reaches in the time
// allowed. Counted above the footprint of the same session ended at once (its input empty), measured
// in the same run: that footprint is the sanitizers' as much as the program's.
constexpr long kGrowthBoundKiB = 64 * 1024;

long quiet_session_peak_rss_kib(const std::filesystem::path& cwd) {
    const StreamRunResult quiet = run_with_streams({.args = {"--cli"}, .cwd = cwd, .stdin_from = "/dev/null"});
    EXPECT_GT(quiet.peak_rss_kib, 0) << quiet.describe();
    return quiet.peak_rss_kib;
}

TEST(BrokenStreams, EndlessCommandLineAtThePrompt) {
    const HostileArchive archive;
    const long quiet_kib = quiet_session_peak_rss_kib(archive.root());
    const StreamRunResult run = run_with_streams({.args = {"--cli"}, .cwd = archive.root(), .stdin_from = "/dev/zero"});
    EXPECT_EQ(run.exit_status, 1) << run.describe();
    EXPECT_EQ(run.first_err_line(), kLineTooLong);
    EXPECT_NE(run.out.find("Veltora Legacy [read-only]> "), std::string::npos);
    EXPECT_LT(run.peak_rss_kib, quiet_kib + kGrowthBoundKiB) << "quiet session: " << quiet_kib << " KiB";
    RecordProperty("peak_rss_kib", std::to_string(run.peak_rss_kib));
}

TEST(BrokenStreams, EndlessAnswerInTheFirstRunSetup) {
    const TempDir empty;  // no settings, no archive: the setup asks for the directories
    const long quiet_kib = quiet_session_peak_rss_kib(empty.path());
    const StreamRunResult run = run_with_streams({.args = {"--cli"}, .cwd = empty.path(), .stdin_from = "/dev/zero"});
    EXPECT_EQ(run.exit_status, 1) << run.describe();
    EXPECT_EQ(run.first_err_line(), kLineTooLong);
    EXPECT_NE(run.out.find("Cale director WOC"), std::string::npos) << run.out.substr(0, 2000);
    EXPECT_LT(run.peak_rss_kib, quiet_kib + kGrowthBoundKiB) << "quiet session: " << quiet_kib << " KiB";
    RecordProperty("peak_rss_kib", std::to_string(run.peak_rss_kib));
}

}  // namespace
}  // namespace veltora::reliability
