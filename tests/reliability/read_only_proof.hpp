#pragma once
// The read-only proof for one run of the real program: trace it with strace on a generated
// sample archive, then require that no system call wrote, created, truncated, locked, renamed,
// unlinked, changed or mapped anything in the WOC or FIR trees, that every legacy file still has
// its bytes and times, and that the trace really saw the program read the files it should.
//
// Any front end can be proved this way; the desktop viewer's start needs its own argv, its
// environment (QT_QPA_PLATFORM=offscreen) and a condition that ends its window (stop_after,
// stop_when_read), or an operator at a real display (while_running) who closes it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "reliability/syscall_trace.hpp"
#include "reliability/tree_snapshot.hpp"

namespace veltora::reliability {

// A small generated sample archive: <root>/woc/<year>/<month>/*.WOK and <root>/FIR/chitanta.xml.
class SampleArchive {
public:
    SampleArchive() {
        const RunResult generated = run_process(
            {.argv = {VELTORA_SAMPLE_TOOL, "--size", "small", "--out", root().string()}, .cwd = dir_.path()});
        if (generated.exit_status != 0)
            throw std::runtime_error("the sample generator failed: " + generated.describe());
    }
    fs::path root() const { return dir_.path() / "sample"; }
    LegacyTrees trees() const { return {{fs::canonical(root() / "woc"), fs::canonical(root() / "FIR")}}; }
    TreeSnapshot snapshot() const {
        TreeSnapshot all;
        for (const char* tree : {"woc", "FIR"}) {
            for (auto& [name, state] : snapshot_tree(root() / tree)) all.emplace(fs::path(tree) / name, state);
        }
        return all;
    }

private:
    TempDir dir_{"veltora-sample"};
};

struct ProofRequest {
    std::vector<std::string> args;  // after the program name
    std::string stdin_text;
    std::vector<std::pair<std::string, std::string>> set_env;
    std::vector<std::string> must_read;        // legacy file names the trace must show being read
    int expected_status = 0;                   // not checked when stop_after ends the run
    std::chrono::milliseconds stop_after{0};   // SIGTERM after this long (a program that waits)
    std::vector<std::string> stop_when_read;   // or once these files have been read (TraceRequest)
    std::function<void(pid_t)> while_running;  // see TraceRequest
    std::chrono::milliseconds timeout = std::chrono::seconds(120);
};

// Runs the real binary in the sample's root (so the default paths find it) and checks it. The
// trace is handed back in `trace_lines` when given, for checks of what the run did.
inline void prove_read_only(const SampleArchive& sample, const ProofRequest& request,
                            std::vector<std::string>* trace_lines = nullptr) {
    const TreeSnapshot before = sample.snapshot();

    TraceRequest trace{.cwd = sample.root(),
                       .stdin_text = request.stdin_text,
                       .set_env = request.set_env,
                       .timeout = request.timeout,
                       .stop_after = request.stop_after,
                       .stop_when_read = request.stop_when_read,
                       .while_running = request.while_running};
    trace.argv = {VELTORA_BINARY};
    trace.argv.insert(trace.argv.end(), request.args.begin(), request.args.end());
    const auto traced = trace_run(trace);
    ASSERT_TRUE(traced.has_value()) << traced.error();

    if (!traced->run.stopped) {
        EXPECT_EQ(traced->run.exit_status, request.expected_status) << traced->run.describe();
    }
    for (const std::string& file : request.must_read) {
        EXPECT_GT(count_calls(traced->lines, "openat", file), 0u) << "the trace shows no open of " << file;
        EXPECT_GT(count_calls(traced->lines, "pread64", file), 0u) << "the trace shows no read of " << file;
    }
    for (const std::string& line : legacy_violations(traced->lines, sample.root(), sample.trees())) {
        ADD_FAILURE() << "system call on a legacy file: " << line;
    }
    for (const std::string& change : tree_differences(before, sample.snapshot())) {
        ADD_FAILURE() << "legacy tree changed: " << change;
    }
    if (trace_lines) *trace_lines = traced->lines;
}

}  // namespace veltora::reliability
