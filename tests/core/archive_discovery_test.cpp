#include "parsers/archive_discovery.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "parsers/pseudo_file_system.hpp"
#include "support/hostile_file.hpp"
#include "support/legacy_writers.hpp"

namespace veltora {
namespace {

namespace fs = std::filesystem;
using fixtures::FixtureArchive;

void put_journal(const FixtureArchive& archive, const fs::path& dir, const std::string& name = "ARHCONT.WOK") {
    archive.write(dir, name, {fixtures::Bytes(82)});
}

// Each found folder as "path-below-root year month".
std::vector<std::string> listing(const std::vector<ArchiveFolder>& folders, const fs::path& root) {
    std::vector<std::string> out;
    for (const auto& f : folders) {
        out.push_back(f.path.lexically_relative(root).generic_string() + " " + f.year_label + " " +
                      f.month_label.value_or("-"));
    }
    return out;
}

TEST(ArchiveDiscoveryTest, CurrentFirstThenNewestYearsAndMonths) {
    FixtureArchive archive;
    for (const char* dir : {"woc/2021/07", "woc/2021/08", "woc/2020/12", "woc/extra", "woc/2021"})
        put_journal(archive, dir);
    archive.path("woc/empty/2019");  // no legacy files: not listed
    const fs::path root = archive.path("woc");
    EXPECT_EQ(listing(discover_archives(root), root),
              (std::vector<std::string>{"extra Curent -", "2021/08 2021 08", "2021/07 2021 07", "2021 2021 -",
                                        "2020/12 2020 12"}));
}

TEST(ArchiveDiscoveryTest, LabelsFromPathComponents) {
    FixtureArchive archive;
    for (const char* dir : {"w/2021/7/x", "w/2019/123", "w/archive2021", "w/2018/05/2017"}) put_journal(archive, dir);
    const fs::path root = archive.path("w");
    EXPECT_EQ(listing(discover_archives(root), root),
              (std::vector<std::string>{"archive2021 Curent -", "2021/7/x 2021 07", "2019/123 2019 -",
                                        "2018/05/2017 2018 05"}));
}

// The "Curent" folders of a WOC directory's tree take its year label when its path names one;
// the dated folders are labelled as they always were.
TEST(ArchiveDiscoveryTest, CurrentFoldersTakeTheWocDirectorysYear) {
    struct Case {
        const char* woc;
        std::optional<std::string> current_year;
    } cases[] = {
        {"t/woc/2023/07", "2023"},
        {"t/woc/2021/07", "2021"},
        {"t/woc/2019", "2019"},
        {"t/woc/data/zi", std::nullopt},
    };
    for (const Case& c : cases) {
        FixtureArchive archive;
        put_journal(archive, "t/woc");
        put_journal(archive, "t/woc/extra");
        put_journal(archive, "t/woc/2020/12");
        put_journal(archive, c.woc, "BAZA.WOK");
        const auto found = discover_woc_archives(archive.path(c.woc));
        std::size_t current = 0;
        for (const ArchiveFolder& f : found) {
            if (f.year_label == "Curent") {
                ++current;
                EXPECT_EQ(f.current_year_label, c.current_year) << c.woc << ": " << f.path;
            } else {
                EXPECT_EQ(f.current_year_label, std::nullopt) << c.woc << ": " << f.path;
            }
        }
        EXPECT_GE(current, 2u) << c.woc;
        // A walk from a root alone knows no WOC directory: its "Curent" folders take no year.
        for (const ArchiveFolder& f : discover_archives(archive.path("t/woc"))) {
            EXPECT_EQ(f.current_year_label, std::nullopt) << f.path;
        }
    }
    EXPECT_EQ(year_label_of("a/2023/07"), "2023");
    EXPECT_EQ(year_label_of("a/archive2023/07"), std::nullopt);
}

TEST(ArchiveDiscoveryTest, RootInsideAYearFolderLabelsEverythingWithIt) {
    FixtureArchive archive;
    put_journal(archive, "2019/woc/a");
    put_journal(archive, "2019/woc");
    const fs::path root = archive.path("2019/woc");
    const auto found = discover_archives(root);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].path, root);  // the folder itself precedes its subfolders
    for (const auto& f : found) {
        EXPECT_EQ(f.year_label, "2019");
        EXPECT_EQ(f.month_label, std::nullopt);  // "woc" is no month
    }
}

TEST(ArchiveDiscoveryTest, FlagsAndLowerCaseNames) {
    FixtureArchive archive;
    put_journal(archive, "woc/2021/01", "arhcont.wok");
    archive.write("woc/2021/01", "acte.wok", {});
    archive.write("woc/2021/02", "BAZA.WOK", {});
    const auto found = discover_archives(archive.path("woc"));
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].month_label, "02");
    EXPECT_FALSE(found[0].has_journal);
    EXPECT_FALSE(found[0].has_vouchers);
    EXPECT_TRUE(found[0].has_members);
    EXPECT_TRUE(found[1].has_journal);
    EXPECT_TRUE(found[1].has_vouchers);
    EXPECT_FALSE(found[1].has_members);
}

TEST(ArchiveDiscoveryTest, UpperCaseFileNameIsPreferred) {
    FixtureArchive archive;
    const fs::path dir = archive.path("woc");
    EXPECT_EQ(archive_file_path(dir, kVouchersFile), dir / "acte.wok");  // neither exists: the lower-case name
    archive.write("woc", "acte.wok", {});
    EXPECT_EQ(archive_file_path(dir, kVouchersFile), dir / "acte.wok");
    archive.write("woc", "ACTE.WOK", {});
    EXPECT_EQ(archive_file_path(dir, kVouchersFile), dir / "ACTE.WOK");
}

TEST(ArchiveDiscoveryTest, MissingOrEmptyRootFindsNothing) {
    FixtureArchive archive;
    EXPECT_TRUE(discover_archives(archive.root() / "no-such-folder").empty());
    EXPECT_TRUE(discover_archives(fs::path{}).empty());
    put_journal(archive, "woc");
    EXPECT_TRUE(discover_archives(archive.root() / "woc" / "ARHCONT.WOK").empty());  // a file is no folder
}

// A symbolic link leading back up the tree must not make the walk loop or list a folder twice.
TEST(ArchiveDiscoveryTest, LinkBackUpTheTreeIsVisitedOnce) {
    FixtureArchive archive;
    put_journal(archive, "woc/2021/07");
    put_journal(archive, "woc/2020/01");
    const fs::path root = archive.path("woc");
    fs::create_directory_symlink(root, root / "2021" / "07" / "loop");
    fs::create_directory_symlink("..", root / "2020" / "up");
    fs::create_directory_symlink(root / "2020" / "01", root / "alias");
    const auto found = discover_archives(root);
    std::vector<std::string> months;
    for (const auto& f : found) months.push_back(f.year_label + "/" + f.month_label.value_or("-"));
    EXPECT_EQ(months.size(), 2u);
    EXPECT_EQ(std::count(months.begin(), months.end(), "2021/07"), 1);
    EXPECT_TRUE(std::count(months.begin(), months.end(), "2020/01") == 1 ||
                std::count(months.begin(), months.end(), "Curent/-") == 1);
}

TEST(ArchiveDiscoveryTest, ArchiveRootIsTheGrandparent) {
    struct Case {
        const char* woc;
        const char* root;
    };
    const Case cases[] = {
        {"../woc/2021/07", "../woc"},
        {"/data/woc/2021/07", "/data/woc"},
        {"/data/woc/2021/07/", "/data/woc"},
        {"woc/2021", ""},  // empty: the walk of it finds nothing
        {"2021", "2021"},
        {"/woc", "/woc"},
        {"/woc/2021", "/"},
        {"/", "/"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(archive_root_for(c.woc).generic_string(), c.root) << c.woc;
}

// A journal at every depth from 1 to one past the bound, in one chain of folders: the walk lists
// the folders down to the bound and never the one below it.
TEST(ArchiveDiscoveryTest, DescendsAtMostTheBoundBelowTheRoot) {
    FixtureArchive archive;
    fs::path relative = "w";
    for (int depth = 1; depth <= kMaxDiscoveryDepth + 1; ++depth) {
        relative /= "d" + std::to_string(depth);
        put_journal(archive, relative);
    }
    const fs::path root = archive.path("w");
    std::size_t deepest = 0;
    const auto found = discover_archives(root);
    for (const auto& f : found) {
        const fs::path below = f.path.lexically_relative(root);
        deepest = std::max(deepest, static_cast<std::size_t>(std::distance(below.begin(), below.end())));
    }
    EXPECT_EQ(found.size(), static_cast<std::size_t>(kMaxDiscoveryDepth));
    EXPECT_EQ(deepest, static_cast<std::size_t>(kMaxDiscoveryDepth));
}

// The bound leaves the usual layout whole: root "/" of a WOC directory "/data/WOC" sees
// /data/WOC/<year>/<month> 4 levels down, with room to spare.
TEST(ArchiveDiscoveryTest, BoundCoversAWocDirectoryTwoLevelsBelowTheRoot) {
    static_assert(kMaxDiscoveryDepth >= 4 + 2);
    FixtureArchive archive;
    put_journal(archive, "data/WOC/2021/07/copie/zi");
    const fs::path root = archive.path();
    EXPECT_EQ(listing(discover_archives(root), root), (std::vector<std::string>{"data/WOC/2021/07/copie/zi 2021 07"}));
}

// On one file system the WOC directory's walk is the walk of its grandparent.
TEST(ArchiveDiscoveryTest, WocWalkOnOneFileSystemIsTheGrandparentWalk) {
    FixtureArchive archive;
    for (const char* dir : {"woc/2021/07", "woc/2021/08", "woc/2020/12", "woc/extra"}) put_journal(archive, dir);
    const fs::path root = archive.path("woc");
    const auto expected = listing(discover_archives(root), root);
    ASSERT_EQ(expected.size(), 4u);
    EXPECT_EQ(listing(discover_woc_archives(root / "2021" / "07"), root), expected);
    EXPECT_TRUE(discover_woc_archives(fs::path("woc") / "2021").empty());  // empty grandparent, as before
}

struct PseudoCase {
    fs::path folder;
    bool pseudo;
};

// The walk's own decision is covered end to end (a proc mount inside an archive root is never
// listed, tests/reliability/hostile_mounts_test.cpp); this is the classification alone.
TEST(PseudoFileSystem, KernelFileSystemsAreRecognisedTmpfsAndDisksAreNot) {
    if (!fs::is_directory("/proc/self")) GTEST_SKIP() << "no /proc mounted here";
    FixtureArchive archive;
    const PseudoCase cases[] = {
        {"/proc", true},    {"/proc/self/fdinfo", true}, {"/sys", true},          {"/sys/kernel", true},
        {"/dev/pts", true}, {"/dev/shm", false},         {archive.root(), false}, {"/no/such/folder", false},
    };
    for (const PseudoCase& c : cases) {
        std::error_code ec;
        if (c.folder != "/proc" && c.pseudo && !fs::is_directory(c.folder, ec)) continue;  // not mounted here
        EXPECT_EQ(on_pseudo_file_system(c.folder), c.pseudo) << c.folder;
    }
}

}  // namespace
}  // namespace veltora

namespace veltora {
namespace {

// What asking the file system for each spelling answers, the way discovery answered before it
// read folder listings: the upper-case name, else the lower-case one, links followed.
bool answered_by_probes(const fs::path& folder, const LegacyFileKind& kind) {
    std::error_code ec;
    return fs::exists(folder / kind.name, ec) || fs::exists(folder / kind.lower_case_name, ec);
}

struct LayoutCase {
    const char* folder;
    std::function<void(const FixtureArchive&, const fs::path&)> make;
};

// Each folder of the table is discovered as the probes see it: the same folders, the same three
// flags. A folder whose permissions are taken is closed only to a user without the right to
// override them; the probes then see what the walk sees.
TEST(ArchiveDiscoveryTest, ListingAnswersAsProbingEachName) {
    namespace ts = test_support;
    const auto files = [](std::vector<const char*> names) {
        return [names](const FixtureArchive& a, const fs::path& dir) {
            for (const char* name : names) a.write(dir, name, {fixtures::Bytes(82)});
        };
    };
    const auto closed = [](fs::perms perms) {
        return [perms](const FixtureArchive& a, const fs::path& dir) {
            a.write(dir, "ARHCONT.WOK", {fixtures::Bytes(82)});
            a.write(dir, "acte.wok", {});
            fs::permissions(dir, perms);
        };
    };
    const LayoutCase cases[] = {
        {"upper", files({"ARHCONT.WOK", "ACTE.WOK", "BAZA.WOK"})},
        {"lower", files({"arhcont.wok", "acte.wok", "baza.wok"})},
        {"mixed-case-only", files({"Arhcont.Wok", "aCTE.wOK", "Baza.wok"})},
        {"both-spellings", files({"ARHCONT.WOK", "arhcont.wok", "acte.wok", "ACTE.WOK"})},
        {"non-ascii-beside", files({"Situație.txt", "ARHCONT.WO\u212A", "ACTE.WOK"})},
        {"upper-dangling-lower-file",
         [](const FixtureArchive& a, const fs::path& dir) {
             a.write(dir, "arhcont.wok", {fixtures::Bytes(82)});
             ts::put_in_place(dir / "ARHCONT.WOK", ts::Stand::DanglingLink);
         }},
        {"upper-link-to-file",
         [](const FixtureArchive& a, const fs::path& dir) {
             const fs::path target = a.write("elsewhere", "journal", {fixtures::Bytes(82)});
             fs::create_symlink(target, dir / "ARHCONT.WOK");
         }},
        {"only-dangling", [](const FixtureArchive&,
                             const fs::path& dir) { ts::put_in_place(dir / "BAZA.WOK", ts::Stand::DanglingLink); }},
        {"folder-named-as-file",
         [](const FixtureArchive&, const fs::path& dir) { ts::put_in_place(dir / "BAZA.WOK", ts::Stand::Directory); }},
        {"fifo-named-as-file",
         [](const FixtureArchive&, const fs::path& dir) { ts::put_in_place(dir / "ACTE.WOK", ts::Stand::Fifo); }},
        {"empty", [](const FixtureArchive&, const fs::path&) {}},
        {"unlistable-searchable",
         closed(fs::perms::owner_write | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec)},
        {"listable-unsearchable", closed(fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read)},
        {"owner-only", closed(fs::perms::owner_all)},
        {"closed", closed(fs::perms::none)},
    };
    FixtureArchive archive;
    const fs::path root = archive.path("w");
    for (const LayoutCase& c : cases) c.make(archive, archive.path(fs::path("w") / "2020" / c.folder));

    const auto found = discover_archives(root);
    for (const LayoutCase& c : cases) {
        const fs::path dir = root / "2020" / c.folder;
        const auto entry =
            std::find_if(found.begin(), found.end(), [&](const ArchiveFolder& f) { return f.path == dir; });
        const bool journal = answered_by_probes(dir, kJournalFile);
        const bool vouchers = answered_by_probes(dir, kVouchersFile);
        const bool members = answered_by_probes(dir, kMembersFile);
        ASSERT_EQ(entry != found.end(), journal || vouchers || members) << c.folder;
        if (entry == found.end()) continue;
        EXPECT_EQ(entry->has_journal, journal) << c.folder;
        EXPECT_EQ(entry->has_vouchers, vouchers) << c.folder;
        EXPECT_EQ(entry->has_members, members) << c.folder;
    }
    // The folder named BAZA.WOK is a folder of the walk too, with nothing in it: not listed.
    EXPECT_EQ(std::count_if(found.begin(), found.end(),
                            [](const ArchiveFolder& f) { return f.path.filename() == "BAZA.WOK"; }),
              0);
    // On a file system that tells the spellings apart (the test folder's, as a rule), literally:
    if (!fs::exists(root / "2020" / "mixed-case-only" / "ARHCONT.WOK")) {
        const auto at = [&](const char* folder) {
            return std::find_if(found.begin(), found.end(),
                                [&](const ArchiveFolder& f) { return f.path == root / "2020" / folder; });
        };
        EXPECT_EQ(at("mixed-case-only"), found.end());
        EXPECT_EQ(at("only-dangling"), found.end());
        ASSERT_NE(at("upper-dangling-lower-file"), found.end());
        EXPECT_TRUE(at("upper-dangling-lower-file")->has_journal);
        ASSERT_NE(at("folder-named-as-file"), found.end());
        EXPECT_TRUE(at("folder-named-as-file")->has_members);
    }
}

}  // namespace
}  // namespace veltora
