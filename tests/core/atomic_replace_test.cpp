// Files replaced together (a CSV and its sidecar): both staged before either is renamed, the old
// set back on any failure, no temporary, backup or lock file left; a second writer of the same
// target is refused while the first holds the lock; names as long as a file name may be still work.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <map>

#include "config/output_lock.hpp"
#include "config/whole_file.hpp"
#include "support/temp_folder.hpp"

namespace veltora {
namespace {

namespace fs = std::filesystem;

// Every entry of a folder with its content ("<dir>" for a folder): the whole visible state.
std::map<std::string, std::string> folder_state(const fs::path& folder) {
    std::map<std::string, std::string> state;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        state[entry.path().filename().string()] =
            entry.is_directory() ? "<dir>" : std::string(std::istreambuf_iterator<char>(in), {});
    }
    return state;
}

void write_file(const fs::path& path, std::string_view text) { std::ofstream(path, std::ios::binary) << text; }

TemporaryFiller bytes(std::string text) {
    return [text = std::move(text)](int fd, const fs::path&) { return write_whole(fd, text); };
}

TemporaryFiller failing(std::errc code) {
    return [code](int fd, const fs::path&) -> std::expected<void, std::error_code> {
        if (auto written = write_whole(fd, "partial"); !written) return written;
        return std::unexpected(std::make_error_code(code));
    };
}

TEST(ReplaceTogether, EitherEveryFileIsNewOrTheOldSetStands) {
    struct Case {
        const char* what;
        bool old_pair;           // an old a.csv and a.txt stand before
        bool sidecar_is_folder;  // a.txt is a folder: it cannot be set aside for the new one
        std::errc second_fails;  // the second file's content fails; errc{} when it does not
        bool replaced;
    };
    const std::vector<Case> cases = {
        {"new pair", false, false, std::errc{}, true},
        {"over an old pair", true, false, std::errc{}, true},
        {"second file fails, no old pair", false, false, std::errc::no_space_on_device, false},
        {"second file fails over an old pair", true, false, std::errc::no_space_on_device, false},
        {"first set aside, second cannot be", true, true, std::errc{}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const test_support::TempFolder folder;
        const fs::path csv = folder.path() / "a.csv";
        const fs::path sidecar = folder.path() / "a.txt";
        if (c.old_pair) write_file(csv, "old csv");
        if (c.sidecar_is_folder) {
            fs::create_directory(sidecar);
            write_file(sidecar / "inside", "x");
        } else if (c.old_pair) {
            write_file(sidecar, "old sidecar");
        }
        const auto before = folder_state(folder.path());

        const FileReplacement pair[] = {
            {csv, bytes("new csv")},
            {sidecar, c.second_fails == std::errc{} ? bytes("new sidecar") : failing(c.second_fails)}};
        const auto written = replace_files_atomically_with(pair);
        EXPECT_EQ(written.has_value(), c.replaced);
        if (c.replaced) {
            EXPECT_EQ(folder_state(folder.path()),
                      (std::map<std::string, std::string>{{"a.csv", "new csv"}, {"a.txt", "new sidecar"}}));
        } else {
            if (c.second_fails != std::errc{}) {
                EXPECT_EQ(written.error(), std::make_error_code(c.second_fails));
            }
            EXPECT_EQ(folder_state(folder.path()), before);
        }
    }
}

TEST(ReplaceTogether, SecondWriterOfTheSameTargetIsRefusedWhileTheFirstHoldsTheLock) {
    const test_support::TempFolder folder;
    const fs::path target = folder.path() / "extras.csv";
    write_file(target, "first");
    {
        auto held = lock_output(target);
        ASSERT_TRUE(held.has_value()) << held.error().message();
        const auto second = replace_file_atomically(target, "second");
        ASSERT_FALSE(second.has_value());
        EXPECT_EQ(second.error(), std::errc::resource_unavailable_try_again);
        EXPECT_EQ(folder_state(folder.path()),
                  (std::map<std::string, std::string>{{"extras.csv", "first"}, {".extras.csv.lock", ""}}));
    }
    // Released: the lock file went with it. A lock file left by a writer that died holds no lock.
    EXPECT_EQ(folder_state(folder.path()), (std::map<std::string, std::string>{{"extras.csv", "first"}}));
    write_file(output_lock_path(target), "");
    ASSERT_TRUE(replace_file_atomically(target, "second").has_value());
    EXPECT_EQ(folder_state(folder.path()), (std::map<std::string, std::string>{{"extras.csv", "second"}}));
}

// What stands at the lock file's name and is not a lock file of ours is refused, never opened for
// writing nor locked: a link (perhaps to a legacy file), another name of a file, a FIFO.
TEST(ReplaceTogether, LockFileNameHeldByAnythingElseIsRefused) {
    const test_support::TempFolder folder;
    const fs::path target = folder.path() / "extras.csv";
    const fs::path other = folder.path() / "BAZA.WOK";
    write_file(other, "legacy bytes");
    const std::vector<std::pair<const char*, std::function<void(const fs::path&)>>> cases = {
        {"a symbolic link", [&](const fs::path& lock) { fs::create_symlink(other, lock); }},
        {"a hard link", [&](const fs::path& lock) { fs::create_hard_link(other, lock); }},
        {"a folder", [&](const fs::path& lock) { fs::create_directory(lock); }},
    };
    for (const auto& [what, plant] : cases) {
        SCOPED_TRACE(what);
        const fs::path lock = output_lock_path(target);
        plant(lock);
        EXPECT_FALSE(replace_file_atomically(target, "new").has_value());
        EXPECT_FALSE(fs::exists(target));
        EXPECT_EQ(folder_state(folder.path())["BAZA.WOK"], "legacy bytes");
        fs::remove(lock);
    }
}

TEST(ReplaceTogether, NamesAsLongAsAFileNameMayBe) {
    for (const std::size_t length : {200u, 244u, 245u, 255u}) {
        SCOPED_TRACE(length);
        const test_support::TempFolder folder;
        const fs::path target = folder.path() / (std::string(length - 5, 'a') + ".xlsx");
        EXPECT_LE(output_lock_path(target).filename().string().size(), 255u);
        EXPECT_EQ(output_lock_path(target), output_lock_path(target));  // every writer finds the same lock
        ASSERT_TRUE(replace_file_atomically(target, "x").has_value());
        EXPECT_EQ(folder_state(folder.path()), (std::map<std::string, std::string>{{target.filename().string(), "x"}}));
    }
}

}  // namespace
}  // namespace veltora
