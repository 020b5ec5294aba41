// Console reports over registers far longer than any real one (sparse, so the test costs no
// disk): every row is printed, and the program's memory does not grow with the rows, because
// the reports stream instead of gathering.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "reliability/hostile_archive.hpp"

namespace veltora::reliability {
namespace {

constexpr std::uint64_t kMiB = 1024 * 1024;

// The budget every run must stay under, whatever the files hold.
constexpr long kBudgetKib = 1024 * 1024;
// Between a register and one eight times longer, a streamed report grows by buffers only; one
// that gathered its rows would grow by hundreds of bytes a row (well over 100 MiB here).
constexpr long kGrowthAllowedKib = 32 * 1024;

struct LongRegisterCase {
    const char* file;  // in woc/2021/07
    std::uint64_t record_size;
    std::vector<std::string> args;
    std::string title;  // {} = number of records, every one of which matches
    std::uint64_t small_size;
    std::uint64_t large_size;
};

std::uint64_t whole_records(std::uint64_t bytes, std::uint64_t record_size) {
    return bytes / record_size * record_size;
}

struct ReportRun {
    RunResult result;
    std::uint64_t records = 0;
};

// A sanitizer build keeps freed blocks in quarantine (256 MiB by default), which would hide what the
// program itself holds; a small quarantine keeps its checks and shows the program's own growth.
std::string sanitizer_options() {
    const char* given = std::getenv("ASAN_OPTIONS");
    return (given && *given ? std::string(given) + ":" : std::string()) + "quarantine_size_mb=16";
}

// The peak is taken by GNU time around the binary (`time -f %M`): the test's own process grows
// with the outputs it reads, and a child forked from it would carry that size until its exec.
constexpr const char* kTimeTool = "/usr/bin/time";

ReportRun run_over_long_register(const LongRegisterCase& c, std::uint64_t bytes) {
    HostileArchive archive;
    const std::uint64_t size = whole_records(bytes, c.record_size);
    HostileArchive::resize(archive.woc() / c.file, size);
    const TreeSnapshot before = archive.snapshot();
    const TempDir figures("veltora-peak");
    const fs::path peak_file = figures.path() / "peak";
    std::vector<std::string> argv = {kTimeTool, "-f", "%M", "-o", peak_file.string(), VELTORA_BINARY};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    ReportRun run{run_process({.argv = argv,
                               .cwd = archive.root(),
                               .set_env = {{"ASAN_OPTIONS", sanitizer_options()}},
                               .timeout = std::chrono::seconds(240)}),
                  size / c.record_size};
    // The figure is the last line; a signal that ended the program is named on a line before it.
    std::string figure = read_text(peak_file);
    while (!figure.empty() && figure.back() == '\n') figure.pop_back();
    figure = figure.substr(figure.rfind('\n') == std::string::npos ? 0 : figure.rfind('\n') + 1);
    run.result.peak_rss_kib =
        !figure.empty() && std::isdigit(static_cast<unsigned char>(figure[0])) ? std::stol(figure) : 0;
    expect_clean_end(run.result, 0, before, archive);
    return run;
}

// A search whose text trims to nothing matches every record: `--search " "` on a member register of
// 256 MiB lists 131 072 members (blank records, as a sparse file holds), the same for documents,
// and the chart of accounts lists every account. Gathering the rows of the longer register would
// take about 90 MB more for the members, 55 MB for the documents, 120 MB for the accounts.
TEST(HostileMemory, ConsoleReportsStreamEveryRowOfAVeryLongRegister) {
    if (::access(kTimeTool, X_OK) != 0) GTEST_SKIP() << kTimeTool << " is missing (Debian package `time`)";
    const LongRegisterCase cases[] = {
        {"BAZA.WOK",
         2048,
         {"--search", " "},
         "=== REZULTATE CĂUTARE PENTRU ' ' (Găsiți: {}) ===",
         32 * kMiB,
         256 * kMiB},
        {"ACTE.WOK",
         157,
         {"--vouchers", " "},
         "=== REZULTATE CĂUTARE CHITANȚE PENTRU ' ' (Găsite: {}) ===",
         4 * kMiB,
         32 * kMiB},
        {"CONTURI.WOK", 92, {"--accounts"}, "=== PLAN DE CONTURI ȘI BALANȚĂ ({} conturi) ===", 4 * kMiB, 32 * kMiB},
    };
    for (const LongRegisterCase& c : cases) {
        SCOPED_TRACE(c.file);
        const ReportRun small = run_over_long_register(c, c.small_size);
        const ReportRun large = run_over_long_register(c, c.large_size);
        for (const ReportRun* run : {&small, &large}) {
            const std::string title = fmt::format(fmt::runtime(c.title), run->records);
            EXPECT_NE(run->result.out.find(title), std::string::npos) << title;
            // Title, column header and separator, then one line per record.
            const std::string table = run->result.out.substr(run->result.out.find(title));
            EXPECT_EQ(static_cast<std::uint64_t>(std::count(table.begin(), table.end(), '\n')), run->records + 4);
            EXPECT_GT(run->result.peak_rss_kib, 0) << "no peak from " << kTimeTool;
            EXPECT_LT(run->result.peak_rss_kib, kBudgetKib);
        }
        EXPECT_LT(large.result.peak_rss_kib - small.result.peak_rss_kib, kGrowthAllowedKib)
            << "peak RSS " << small.result.peak_rss_kib << " KiB for " << small.records << " records, "
            << large.result.peak_rss_kib << " KiB for " << large.records;
    }
}

}  // namespace
}  // namespace veltora::reliability
