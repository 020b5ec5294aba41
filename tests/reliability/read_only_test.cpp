// The program never writes, locks, maps or changes a legacy file: every one-shot report and a
// scripted interactive session of the real binary, traced with strace on a generated sample.
#include <gtest/gtest.h>

#include "reliability/read_only_proof.hpp"

namespace veltora::reliability {
namespace {

class ReadOnly : public ::testing::Test {
protected:
    static void SetUpTestSuite() { sample_ = new SampleArchive(); }
    static void TearDownTestSuite() {
        delete sample_;
        sample_ = nullptr;
    }
    static const SampleArchive& sample() { return *sample_; }

private:
    static inline SampleArchive* sample_ = nullptr;
};

TEST_F(ReadOnly, OneShotReports) {
    const std::vector<ProofRequest> runs = {
        {.args = {"--search", "an"}, .must_read = {"BAZA.WOK"}},
        {.args = {"--member", "0"}, .must_read = {"BAZA.WOK"}},
        {.args = {"--member", "2"}, .must_read = {"BAZA.WOK", "IMPRUMUT.WOK"}},  // a member with a loan
        {.args = {"--accounts"}, .must_read = {"CONTURI.WOK"}},
        {.args = {"--vouchers", "1"}, .must_read = {"ACTE.WOK"}},
        {.args = {"--ledger", "5311"}, .must_read = {"ARHCONT.WOK"}},
    };
    for (const ProofRequest& run : runs) {
        SCOPED_TRACE(run.args.front());
        prove_read_only(sample(), run);
    }
}

TEST_F(ReadOnly, InteractiveSession) {
    prove_read_only(sample(), {.args = {"--cli"},
                               .stdin_text = "list\n"
                                             "list 5 10\n"
                                             "search an\n"
                                             "member 2\n"
                                             "vouchers 1\n"
                                             "ledger 5311\n"
                                             "ledger 5311 2021\n"
                                             "accounts\n"
                                             "fir\n"
                                             "config\n"
                                             "summary\n"
                                             "help\n"
                                             "quit\n",
                               .must_read = {"BAZA.WOK", "IMPRUMUT.WOK", "CONTURI.WOK", "ACTE.WOK", "ARHCONT.WOK"}});
}

// Statements and exports write only where they were told: one statement, one XLSX export and a
// batch of statements, each into a folder outside the archive, still leave every legacy file alone.
TEST_F(ReadOnly, StatementsAndExports) {
    const TempDir out("veltora-statements");
    const std::vector<ProofRequest> runs = {
        {.args = {"--statement", "2", "--out", (out.path() / "extras.csv").string()},
         .must_read = {"BAZA.WOK", "ARHCONT.WOK"}},
        {.args = {"--statement", "2", "--from", "01.01.2020", "--out", (out.path() / "extras.xlsx").string()},
         .must_read = {"BAZA.WOK", "ARHCONT.WOK"}},
        {.args = {"--statement", "all", "--format", "csv", "--out", out.path().string()},
         .must_read = {"BAZA.WOK", "ARHCONT.WOK", "ACTE.WOK"}},
    };
    for (const ProofRequest& run : runs) {
        SCOPED_TRACE(run.args.back());
        prove_read_only(sample(), run);
    }
    EXPECT_TRUE(fs::exists(out.path() / "extras.csv"));
    EXPECT_TRUE(fs::exists(out.path() / "extras.xlsx"));

    // Over the pair just written: the lock beside it and the renames of the pair touch only the
    // output folder (the trace shows them there), and every lock file is gone afterwards.
    std::vector<std::string> lines;
    prove_read_only(sample(),
                    {.args = {"--statement", "3", "--force", "--out", (out.path() / "extras.csv").string()},
                     .must_read = {"BAZA.WOK"}},
                    &lines);
    const std::string folder = fs::canonical(out.path()).string();
    EXPECT_GT(count_calls(lines, "flock", folder + "/.extras.csv.lock"), 0u);
    EXPECT_GT(count_calls(lines, "rename", folder + "/extras.csv\""), 0u);
    EXPECT_GT(count_calls(lines, "rename", folder + "/extras.provenien"), 0u);  // strace escapes the rest
    for (const auto& entry : fs::directory_iterator(out.path())) {
        EXPECT_FALSE(entry.path().filename().string().starts_with(".")) << entry.path();
    }
}

// The proof itself must be able to fail: a run that does write into the tree is caught.
TEST_F(ReadOnly, TraceCatchesAWriteIntoTheTree) {
    const fs::path victim = sample().root() / "FIR" / "proof-probe.txt";
    const auto traced = trace_run({.cwd = sample().root(),
                                   .argv = {"/bin/sh", "-c",
                                            "echo x > FIR/proof-probe.txt; "
                                            "touch woc/2021/07/BAZA.WOK"}});
    ASSERT_TRUE(traced.has_value()) << traced.error();
    const auto violations = legacy_violations(traced->lines, sample().root(), sample().trees());
    fs::remove(victim);
    auto caught = [&](std::string_view file) {
        return std::any_of(violations.begin(), violations.end(),
                           [&](const std::string& line) { return line.find(file) != std::string::npos; });
    };
    EXPECT_TRUE(caught("proof-probe.txt")) << ::testing::PrintToString(violations);
    EXPECT_TRUE(caught("BAZA.WOK")) << ::testing::PrintToString(violations);
}

// A program that waits (the desktop viewer's window) is stopped after a while and its trace kept.
TEST_F(ReadOnly, TraceOfAWaitingProgramIsStoppedAndKept) {
    const auto traced = trace_run({.cwd = sample().root(),
                                   .argv = {"/bin/sh", "-c", "cat woc/2021/07/CONTURI.WOK > /dev/null; sleep 60"},
                                   .stop_after = std::chrono::milliseconds(1500)});
    ASSERT_TRUE(traced.has_value()) << traced.error();
    EXPECT_TRUE(traced->run.stopped);
    EXPECT_FALSE(traced->run.timed_out);
    EXPECT_GT(count_calls(traced->lines, "openat", "CONTURI.WOK"), 0u);
    EXPECT_TRUE(legacy_violations(traced->lines, sample().root(), sample().trees()).empty());
}

}  // namespace
}  // namespace veltora::reliability
