// A batch of statements stopped by SIGINT (Ctrl+C) or SIGTERM (a shutdown) while it writes: the
// real binary on a generated sample, signalled once its first statement stands. It ends with the
// signal's conventional status, says how many statements it wrote, and leaves exactly those: every
// CSV with its sidecar, no temporary file, no lock file.
#include <gtest/gtest.h>

#include <signal.h>

#include <regex>
#include <thread>

#include "reliability/process_run.hpp"

namespace veltora::reliability {
namespace {

class InterruptedBatch : public ::testing::Test {
protected:
    // Medium: 600 members, several seconds of writing, so the signal comes while the batch runs.
    static void SetUpTestSuite() {
        sample_dir_ = new TempDir("veltora-sample");
        const RunResult generated = run_process(
            {.argv = {VELTORA_SAMPLE_TOOL, "--size", "medium", "--out", root().string()}, .cwd = sample_dir_->path()});
        ASSERT_EQ(generated.exit_status, 0) << generated.describe();
    }
    static void TearDownTestSuite() {
        delete sample_dir_;
        sample_dir_ = nullptr;
    }
    static fs::path root() { return sample_dir_->path() / "sample"; }

private:
    static inline TempDir* sample_dir_ = nullptr;
};

std::size_t statements_in(const fs::path& folder) {
    std::size_t count = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(".") && name.ends_with(".csv")) ++count;
    }
    return count;
}

TEST_F(InterruptedBatch, StopsCleanlyWithTheSignalsStatus) {
    struct Case {
        int signal;
        const char* name;
        int status;
        std::size_t after;  // statements that stand when the signal is sent
    };
    for (const Case& c : {Case{SIGINT, "SIGINT", 130, 1}, Case{SIGTERM, "SIGTERM", 143, 1},
                          Case{SIGINT, "SIGINT", 130, 40}, Case{SIGTERM, "SIGTERM", 143, 40}}) {
        SCOPED_TRACE(std::string(c.name) + " after " + std::to_string(c.after));
        const TempDir out("veltora-batch");
        const fs::path folder = out.path() / "extrase";
        fs::create_directory(folder);
        bool signalled = false;
        const RunResult result =
            run_process({.argv = {VELTORA_BINARY, "--cli", "--config", (out.path() / "config.ini").string(),
                                  "--statement", "all", "--format", "csv", "--out", folder.string()},
                         .cwd = root(),
                         .timeout = std::chrono::seconds(180),
                         .while_running = [&](pid_t pid) {
                             // Signalled as soon as enough statements stand (or the program has ended).
                             const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
                             while (statements_in(folder) < c.after && ::kill(pid, 0) == 0 &&
                                    std::chrono::steady_clock::now() < deadline) {
                                 std::this_thread::sleep_for(std::chrono::milliseconds(2));
                             }
                             signalled = ::kill(pid, c.signal) == 0;
                         }});
        ASSERT_TRUE(signalled);
        ASSERT_EQ(result.exit_status, c.status) << result.describe();
        EXPECT_NE(result.err.find("oprit de " + std::string(c.name)), std::string::npos) << result.err;

        std::smatch said;
        ASSERT_TRUE(std::regex_search(result.out, said, std::regex("Extrase scrise: ([0-9]+) din 600 în")))
            << result.out;
        std::size_t csv = 0;
        for (const auto& entry : fs::directory_iterator(folder)) {
            const fs::path path = entry.path();
            const std::string name = path.filename().string();
            EXPECT_FALSE(name.starts_with(".")) << "left behind: " << name;
            if (name.ends_with(".csv")) {
                ++csv;
                fs::path sidecar = path;
                sidecar.replace_extension(".proveniență.txt");
                EXPECT_TRUE(fs::exists(sidecar)) << "CSV without its sidecar: " << name;
            } else {
                EXPECT_TRUE(name.ends_with(".proveniență.txt")) << name;
                fs::path statement =
                    path.parent_path() / name.substr(0, name.size() - std::string(".proveniență.txt").size());
                statement += ".csv";
                EXPECT_TRUE(fs::exists(statement)) << "sidecar without its CSV: " << name;
            }
        }
        EXPECT_EQ(std::to_string(csv), said[1].str());
        EXPECT_GE(csv, c.after);
        EXPECT_LT(csv, 600u);
    }
}

}  // namespace
}  // namespace veltora::reliability
