// The real viewer binary (offscreen) started on archives that once exhausted its memory: a journal
// whose every line names the first member, and a document register of 3 GiB (sparse). Each run is
// stopped once the program has read the big file and gone idle; it must not have aborted, and its
// peak resident memory must stay under the budget.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "reliability/hostile_archive.hpp"
#include "support/legacy_writers.hpp"

namespace veltora::reliability {
namespace {

namespace fx = veltora::fixtures;
using namespace std::chrono_literals;

constexpr long kBudgetKib = 1024 * 1024;  // 1 GiB, whatever the files hold
constexpr std::uint64_t kMiB = 1024 * 1024;

// Bytes the process has read so far and the processor time it has used (clock ticks), from /proc.
struct ProcessProgress {
    std::uint64_t bytes_read = 0;
    std::uint64_t cpu_ticks = 0;
};

std::optional<ProcessProgress> progress_of(pid_t pid) {
    ProcessProgress progress;
    std::ifstream io("/proc/" + std::to_string(pid) + "/io");
    std::string key;
    while (io >> key) {
        if (key == "rchar:")
            io >> progress.bytes_read;
        else
            io.ignore(64, '\n');
    }
    std::ifstream stat_file("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    std::getline(stat_file, stat);
    const auto after_name = stat.rfind(')');
    if (!io.eof() || after_name == std::string::npos) return std::nullopt;
    // Fields after the name: state is field 3; utime and stime are fields 14 and 15.
    std::istringstream fields(stat.substr(after_name + 2));
    std::string field;
    std::uint64_t utime = 0, stime = 0;
    for (int number = 3; number <= 15 && fields >> field; ++number) {
        if (number == 14) utime = std::stoull(field);
        if (number == 15) stime = std::stoull(field);
    }
    progress.cpu_ticks = utime + stime;
    return progress;
}

// Stops the run once the viewer has read at least `bytes` and then used almost no processor time
// for about a second (the card is built, the window drawn, the event loop idle but for a text
// cursor blinking).
std::function<bool()> when_read_and_idle(const std::shared_ptr<pid_t>& pid, std::uint64_t bytes) {
    constexpr int kChecksPerSecond = 5;      // asked every 200 ms
    constexpr std::uint64_t kIdleTicks = 3;  // clock ticks (usually 10 ms) a second of idling may use
    struct Watch {
        std::uint64_t mark_ticks = 0;
        int checks_since_mark = -1;  // no mark yet
    };
    auto watch = std::make_shared<Watch>();
    return [pid, bytes, watch] {
        if (*pid <= 0) return false;
        const auto progress = progress_of(*pid);
        if (!progress || progress->bytes_read < bytes) return false;
        if (watch->checks_since_mark >= 0 && ++watch->checks_since_mark < kChecksPerSecond) return false;
        const bool idle = watch->checks_since_mark >= 0 && progress->cpu_ticks - watch->mark_ticks <= kIdleTicks;
        watch->mark_ticks = progress->cpu_ticks;
        watch->checks_since_mark = 0;
        return idle;
    };
}

RunResult run_viewer_until_read(const HostileArchive& archive, std::uint64_t bytes) {
    auto pid = std::make_shared<pid_t>(0);
    return run_process({.argv = {VELTORA_BINARY, "--gui"},
                        .cwd = archive.root(),
                        .set_env = {{"QT_QPA_PLATFORM", "offscreen"}},
                        .timeout = 240s,
                        .while_running = [pid](pid_t started) { *pid = started; },
                        .stop_after = 200s,
                        .stop_when = when_read_and_idle(pid, bytes)});
}

void expect_stopped_under_budget(const RunResult& result) {
    EXPECT_TRUE(result.stopped) << result.describe();  // still running: neither aborted nor fell back
    EXPECT_FALSE(result.timed_out) << result.describe();
    EXPECT_EQ(result.err.find("Se comută automat pe modul CLI"), std::string::npos) << result.describe();
    EXPECT_GT(result.peak_rss_kib, 0);
    EXPECT_LT(result.peak_rss_kib, kBudgetKib) << "peak RSS " << result.peak_rss_kib << " KiB";
    std::cout << "[ figure   ] peak RSS " << result.peak_rss_kib << " KiB\n";
}

// 200 MB of journal lines, every one naming the first member (name and card number) as a fund
// deposit through the cash desk: each line joins three lists of the card. Before the card's lists
// were capped this start-up held about 1.5 GB of rows; 1 GB of such lines took 7.7 GB and aborted.
TEST(ViewerMemory, StartsOnAJournalWhoseEveryLineNamesTheFirstMember) {
    HostileArchive archive;
    const fx::Bytes line = fx::encode_ledger_line({.document_number = "1001",
                                                   .partner_text = "POPESCU ION 4090",
                                                   .debit_account = "5311.01",
                                                   .credit_account = "113.01.01",
                                                   .amount = 50});
    constexpr std::size_t kLinesPerWrite = 12'800;  // about 1 MB
    constexpr std::size_t kWrites = 200;
    fx::Bytes block;
    for (std::size_t i = 0; i < kLinesPerWrite; ++i) block.insert(block.end(), line.begin(), line.end());
    const fs::path journal = archive.woc() / "ARHCONT.WOK";
    {
        std::ofstream out(journal, std::ios::binary | std::ios::trunc);
        for (std::size_t i = 0; i < kWrites; ++i) {
            out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(block.size()));
        }
        ASSERT_TRUE(out) << "cannot write the journal";
    }
    const std::uint64_t journal_size = fs::file_size(journal);
    ASSERT_EQ(journal_size, kLinesPerWrite * kWrites * line.size());

    const RunResult result = run_viewer_until_read(archive, journal_size);
    expect_stopped_under_budget(result);
}

// A sparse ACTE.WOK of 3 GiB: the viewer refuses to hold it (its bound is 32 MiB) and says so, the
// member card still scans it for the first member's documents, and memory stays small.
TEST(ViewerMemory, RefusesA3GiBDocumentRegisterAndSaysSo) {
    HostileArchive archive;
    const std::uint64_t size = 3 * 1024 * kMiB / 157 * 157;
    HostileArchive::resize(archive.woc() / "ACTE.WOK", size);

    const RunResult result = run_viewer_until_read(archive, size);
    expect_stopped_under_budget(result);
    EXPECT_NE(result.err.find("Avertisment: ACTE.WOK nu a fost încărcat: are " + std::to_string(size) +
                              " octeți, peste limita de 32 MiB pentru acest tip de fișier."),
              std::string::npos)
        << result.describe();
}

}  // namespace
}  // namespace veltora::reliability
