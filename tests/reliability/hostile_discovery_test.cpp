// The archive walk kept inside the archive: a foreign journal on a file system mounted below the
// archive root is not counted, a proc file system mounted there is not listed, a folder deeper
// than the walk's bound is not visited, and a WOC directory that is itself a mounted volume is
// still read whole. Every run is the real binary on the console fixture archive (WOC directory
// woc/2021/07, so the walk starts at woc/). Mounting needs root; where it is refused the case is
// skipped with the reason.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "parsers/archive_discovery.hpp"
#include "reliability/hostile_archive.hpp"
#include "reliability/scratch_mount.hpp"
#include "reliability/syscall_trace.hpp"

namespace veltora::reliability {
namespace {

namespace fx = veltora::fixtures;

// One ARHCONT.WOK in `folder` with a single cash-desk line of `partner`.
void put_journal(const fs::path& folder, const std::string& partner, const std::string& document) {
    fs::create_directories(folder);
    fx::Bytes bytes = fx::encode_ledger_line({.document_number = document,
                                              .partner_text = partner,
                                              .debit_account = "5311.01",
                                              .credit_account = "113.01.01",
                                              .amount = 7.0});
    fx::write_bytes(folder / "ARHCONT.WOK", bytes);
}

bool shows(const RunResult& run, const std::string& text) { return run.out.find(text) != std::string::npos; }

TEST(HostileDiscovery, ForeignJournalOnAMountBelowTheRootIsNotCounted) {
    const HostileArchive archive;
    const RunResult before = archive.run({"--ledger", "5311"});
    ASSERT_EQ(before.exit_status, 0) << before.describe();

    const fs::path foreign = archive.root() / "woc" / "foreign";
    {
        auto mounted = ScratchMount::tmpfs(foreign);
        if (!mounted) GTEST_SKIP() << mounted.error();
        put_journal(foreign / "2019", "STRAIN VECIN 999", "F1");
        const TreeSnapshot snapshot = archive.snapshot();

        const RunResult run = archive.run({"--ledger", "5311"});
        expect_clean_end(run, 0, snapshot, archive);
        EXPECT_EQ(run.out, before.out);
        EXPECT_EQ(run.err, "");
    }
    // The same journal on the archive's own file system is part of the archive: the difference
    // above is the mount's.
    put_journal(foreign / "2019", "STRAIN VECIN 999", "F1");
    const RunResult same_disk = archive.run({"--ledger", "5311"});
    EXPECT_EQ(same_disk.exit_status, 0) << same_disk.describe();
    EXPECT_TRUE(shows(same_disk, "STRAIN VECIN")) << same_disk.out;
}

TEST(HostileDiscovery, ProcMountedBelowTheRootIsNeverListed) {
    const HostileArchive archive;
    const fs::path proc = archive.root() / "woc" / "proc";
    auto mounted = ScratchMount::proc(proc);
    if (!mounted) GTEST_SKIP() << mounted.error();

    const auto traced = trace_run({.cwd = archive.root(), .argv = {VELTORA_BINARY, "--ledger", "5311"}});
    ASSERT_TRUE(traced.has_value()) << traced.error();
    EXPECT_EQ(traced->run.exit_status, 0) << traced->run.describe();
    // The walk did list the archive's folders...
    EXPECT_GT(count_calls(traced->lines, "getdents64", "/woc/2020>"), 0u);
    // ...and looked at the proc folder at most from outside: never opened, listed or entered.
    for (const std::string& line : traced->lines) {
        const std::string call = syscall_name(line);
        const bool inside = line.find("woc/proc/") != std::string::npos;
        const bool opened = (call == "openat" || call == "getdents64") && line.find("woc/proc") != std::string::npos;
        EXPECT_FALSE(inside || opened) << line;
    }
}

TEST(HostileDiscovery, FolderDeeperThanTheBoundIsNotVisited) {
    const HostileArchive archive;
    // woc/ is the root: a journal kMaxDiscoveryDepth levels below it counts, one level more does not.
    fs::path at_bound = archive.root() / "woc";
    for (int depth = 1; depth <= kMaxDiscoveryDepth; ++depth) at_bound /= "n" + std::to_string(depth);
    put_journal(at_bound, "LA LIMITA 66", "D6");
    put_journal(at_bound / "prea-adanc", "PREA ADANC 77", "D7");
    const TreeSnapshot snapshot = archive.snapshot();

    const RunResult run = archive.run({"--ledger", "5311"});
    expect_clean_end(run, 0, snapshot, archive);
    EXPECT_TRUE(shows(run, "LA LIMITA")) << run.out;
    EXPECT_FALSE(shows(run, "PREA ADANC")) << run.out;
}

// A WOC tree on a volume mounted below its grandparent (a stick at woc/2021 holding the months)
// is read as before: the folders between the root and the WOC directory count as the archive's.
TEST(HostileDiscovery, WocDirectoryOnAMountedVolumeIsStillRead) {
    const HostileArchive archive;
    const RunResult before = archive.run({"--ledger", "5311"});
    ASSERT_EQ(before.exit_status, 0) << before.describe();
    ASSERT_TRUE(shows(before, "| 2021")) << before.out;

    const fs::path year = archive.root() / "woc" / "2021";
    const TempDir saved("veltora-stick");
    fs::copy(year, saved.path() / "2021", fs::copy_options::recursive);
    auto mounted = ScratchMount::tmpfs(year);
    if (!mounted) GTEST_SKIP() << mounted.error();
    fs::copy(saved.path() / "2021", year, fs::copy_options::recursive);
    // A second volume beside the months is somebody else's.
    auto other = ScratchMount::tmpfs(year / "alt-stick");
    if (!other) GTEST_SKIP() << other.error();
    put_journal(year / "alt-stick" / "09", "STRAIN STICK 5", "S1");
    const TreeSnapshot snapshot = archive.snapshot();

    const RunResult run = archive.run({"--ledger", "5311"});
    expect_clean_end(run, 0, snapshot, archive);
    EXPECT_EQ(run.out, before.out);
    EXPECT_EQ(run.err, "");
}

}  // namespace
}  // namespace veltora::reliability
