#pragma once
// A small archive to damage on purpose, and runs of the real binary over it. The archive is
// the console tests' fixture (woc/2021/07 with every legacy file, woc/2020/12 with a journal,
// FIR/chitanta.xml); its root is the program's working directory, so the default paths find it
// and config.ini is written there, outside the legacy trees.
#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "console/console_archive.hpp"
#include "reliability/process_run.hpp"
#include "reliability/tree_snapshot.hpp"
#include "support/hostile_file.hpp"

namespace veltora::reliability {

using veltora::test_support::Stand;
using veltora::test_support::stand_name;

class HostileArchive {
public:
    HostileArchive() { console_test::write_standard_archive(archive_); }

    fs::path root() const { return archive_.root(); }
    fs::path woc() const { return root() / console_test::kWocRelative; }
    fs::path fir() const { return root() / console_test::kFirRelative; }

    static void replace(const fs::path& path, Stand stand) { veltora::test_support::put_in_place(path, stand); }
    static void resize(const fs::path& path, std::uint64_t bytes) { veltora::test_support::resize_to(path, bytes); }

    // The WOC and FIR trees.
    TreeSnapshot snapshot() const {
        TreeSnapshot all;
        for (const char* tree : {"woc", "FIR"}) {
            for (auto& [name, state] : snapshot_tree(root() / tree)) all.emplace(fs::path(tree) / name, state);
        }
        return all;
    }

    // The real binary in the archive's root, ended after `timeout`.
    RunResult run(std::vector<std::string> args, std::string stdin_text = {},
                  std::chrono::milliseconds timeout = std::chrono::seconds(20)) const {
        args.insert(args.begin(), VELTORA_BINARY);
        return run_process({.argv = args, .cwd = root(), .stdin_text = std::move(stdin_text), .timeout = timeout});
    }

private:
    fixtures::FixtureArchive archive_;
};

// The run ended by itself, in time, with `status`, and left the legacy trees as they were.
inline void expect_clean_end(const RunResult& result, int status, const TreeSnapshot& before,
                             const HostileArchive& archive) {
    EXPECT_FALSE(result.timed_out) << result.describe();
    EXPECT_EQ(result.signal, 0) << result.describe();
    EXPECT_EQ(result.exit_status, status) << result.describe();
    for (const std::string& change : tree_differences(before, archive.snapshot())) {
        ADD_FAILURE() << "legacy tree changed: " << change;
    }
}

}  // namespace veltora::reliability
