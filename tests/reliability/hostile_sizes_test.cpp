// Legacy files of the wrong length: cut inside a record, extended past 4 GiB (sparse, so the
// test stays quick), and cut by another process while the program reads them.
#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include <fmt/format.h>

#include "reliability/hostile_archive.hpp"
#include "reliability/syscall_trace.hpp"

namespace veltora::reliability {
namespace {

namespace fx = veltora::fixtures;

constexpr std::uint64_t kGiB = 1024ull * 1024 * 1024;

// The smallest multiple of `record` above 4 GiB.
std::uint64_t past_4_gib(std::uint64_t record) { return (4 * kGiB / record + 1) * record; }

void write_at(const fs::path& path, std::uint64_t offset, const fx::Bytes& bytes) {
    std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
    file.seekp(static_cast<std::streamoff>(offset));
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file) throw std::runtime_error("cannot write into " + path.string());
}

struct CutCase {
    std::string file;    // in woc/2021/07
    std::uint64_t size;  // bytes kept
    std::vector<std::string> args;
    std::string stdin_text;
    int status;
    std::string first_err_line;
    std::string shown;
};

std::string invalid_size(std::string_view file, std::uint64_t size, std::uint64_t record) {
    return fmt::format(R"x(Error: InvalidFileSize {{ file: "woc/2021/07/{}", size: {}, expected_record_size: {} }})x",
                       file, size, record);
}

// Each file cut inside its last record (or holding less than one record).
TEST(HostileSizes, FilesCutInsideARecord) {
    const std::vector<CutCase> cases = {
        {"BAZA.WOK", 3 * 2048 + 1000, {"--search", "pop"}, "", 1, invalid_size("BAZA.WOK", 7144, 2048), ""},
        {"BAZA.WOK", 100, {"--member", "0"}, "", 1, invalid_size("BAZA.WOK", 100, 2048), ""},
        {"BAZA.WOK", 2047, {"--cli"}, "quit\n", 1, invalid_size("BAZA.WOK", 2047, 2048), ""},
        {"IMPRUMUT.WOK", 3000, {"--member", "0"}, "", 1, invalid_size("IMPRUMUT.WOK", 3000, 3072), ""},
        {"CONTURI.WOK", 92 + 50, {"--accounts"}, "", 1, invalid_size("CONTURI.WOK", 142, 92), ""},
        {"GIRANT.WOK", 323, {"--cli"}, "quit\n", 1, invalid_size("GIRANT.WOK", 323, 324), ""},
        {"ACTE.WOK", 2 * 157 + 7, {"--vouchers", "147"}, "", 1, invalid_size("ACTE.WOK", 321, 157), ""},
        // A journal of the wrong size is skipped and named; the older folder's journal still shows.
        {"ARHCONT.WOK",
         2 * 82 + 81,
         {"--ledger", "5311"},
         "",
         0,
         "Atenție: woc/2021/07/ARHCONT.WOK nu a putut fi citit: Dimensiune invalidă pentru "
         "'woc/2021/07/ARHCONT.WOK': 245 octeți nu este divizibil cu 82",
         "| 2020"},
    };
    for (const CutCase& c : cases) {
        SCOPED_TRACE(c.file + " cut to " + std::to_string(c.size));
        const HostileArchive archive;
        HostileArchive::resize(archive.woc() / c.file, c.size);
        const TreeSnapshot before = archive.snapshot();

        const RunResult result = archive.run(c.args, c.stdin_text);

        expect_clean_end(result, c.status, before, archive);
        EXPECT_EQ(result.first_err_line(), c.first_err_line);
        if (!c.shown.empty()) {
            EXPECT_NE(result.out.find(c.shown), std::string::npos) << result.out;
        }
    }
}

// Sizes and offsets above 4 GiB: a member read from the end of a sparse BAZA.WOK, a sparse
// journal scanned to its end (its only matching line is its last), and a size that is not a
// multiple of the record reported with its full 64-bit value.
TEST(HostileSizes, SparseFilesLargerThan4GiB) {
    const HostileArchive archive;
    const fs::path members = archive.woc() / "BAZA.WOK";
    const std::uint64_t members_size = past_4_gib(2048);
    HostileArchive::resize(members, members_size);
    write_at(members, members_size - 2048, fx::encode_member({.name = "ULTIMUL MEMBRU", .card_number = 9999}));

    const fs::path journal = archive.root() / "woc/2020/12/ARHCONT.WOK";
    const std::uint64_t journal_size = past_4_gib(82);
    HostileArchive::resize(journal, journal_size);
    write_at(journal, journal_size - 82,
             fx::encode_ledger_line({.document_number = "LAST",
                                     .partner_text = "ULTIMUL MEMBRU 9999",
                                     .debit_account = "5311.02",
                                     .credit_account = "461",
                                     .amount = 7}));
    const TreeSnapshot before = archive.snapshot();

    const RunResult member = archive.run({"--member", std::to_string(members_size / 2048 - 1)});
    expect_clean_end(member, 0, before, archive);
    EXPECT_NE(member.out.find("ULTIMUL MEMBRU"), std::string::npos) << member.out;

    const RunResult ledger = archive.run({"--ledger", "5311.02"}, "", std::chrono::seconds(240));
    expect_clean_end(ledger, 0, before, archive);
    EXPECT_NE(ledger.out.find("LAST"), std::string::npos) << ledger.out;

    HostileArchive::resize(members, 4 * kGiB + 1);
    const TreeSnapshot resized = archive.snapshot();
    const RunResult odd = archive.run({"--search", "pop"});
    expect_clean_end(odd, 1, resized, archive);
    EXPECT_EQ(odd.first_err_line(), invalid_size("BAZA.WOK", 4 * kGiB + 1, 2048));
}

// True when a process of group `group` has `file` open.
bool group_has_open(pid_t group, const fs::path& file) {
    for (const auto& process : fs::directory_iterator("/proc")) {
        const std::string name = process.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        if (::getpgid(std::stoi(name)) != group) continue;
        std::error_code ec;
        for (const auto& fd : fs::directory_iterator(process.path() / "fd", ec)) {
            std::error_code link_ec;
            if (fs::read_symlink(fd.path(), link_ec) == file) return true;
        }
    }
    return false;
}

// Another program cuts the file after it was opened and before the first read: strace holds
// the program's first read of that file for ten seconds (room for a loaded machine to see the
// open) while the test truncates it. The report
// stops at the short read with a clear error instead of showing a partial list as complete.
TEST(HostileSizes, FileCutByAnotherProcessWhileBeingRead) {
    const auto strace = find_strace();
    ASSERT_TRUE(strace.has_value()) << "strace is not installed (scripts/install-deps installs it)";
    struct Case {
        std::string file;
        std::vector<std::string> args;
        std::uint64_t kept;  // bytes left by the truncation
    };
    const std::vector<Case> cases = {
        {"BAZA.WOK", {"--search", "a"}, 2048 + 1024},
        {"ARHCONT.WOK", {"--ledger", "5311"}, 82 + 41},
        {"ACTE.WOK", {"--vouchers", "1"}, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const HostileArchive archive;
        const fs::path target = fs::canonical(archive.woc() / c.file);
        bool cut = false;
        std::vector<std::string> argv = {strace->string(),
                                         "-f",
                                         "-qq",
                                         "-o",
                                         "/dev/null",
                                         "-P",
                                         target.string(),
                                         "-e",
                                         "trace=pread64",
                                         "-e",
                                         "inject=pread64:delay_enter=10000000:when=1",
                                         "--",
                                         VELTORA_BINARY};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const RunResult result =
            run_process({.argv = argv,
                         .cwd = archive.root(),
                         .set_env = {kTracedSanitizerOptions},
                         .timeout = std::chrono::seconds(90),
                         .while_running = [&](pid_t pid) {
                             const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
                             while (!group_has_open(pid, target) && std::chrono::steady_clock::now() < deadline) {
                                 std::this_thread::sleep_for(std::chrono::milliseconds(5));
                             }
                             HostileArchive::resize(target, c.kept);
                             cut = true;
                         }});
        ASSERT_TRUE(cut);
        EXPECT_FALSE(result.timed_out) << result.describe();
        EXPECT_EQ(result.exit_status, 1) << result.describe();
        EXPECT_EQ(result.first_err_line(),
                  R"x(Error: Io(Custom { kind: UnexpectedEof, message: "failed to fill whole buffer" }))x")
            << result.describe();
    }
}

}  // namespace
}  // namespace veltora::reliability
