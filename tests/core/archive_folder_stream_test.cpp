#include "parsers/archive_folder_stream.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/searches.hpp"
#include "platform/folder_listing.hpp"
#include "support/hostile_file.hpp"
#include "support/legacy_writers.hpp"
#include "support/scan_text.hpp"

namespace veltora {
namespace {

namespace fs = std::filesystem;
using fixtures::FixtureArchive;

// A journal of `lines` lines of the cash desk, each naming the folder it was written in.
void put_journal(const FixtureArchive& archive, const fs::path& dir, int lines = 2,
                 const std::string& name = "ARHCONT.WOK") {
    std::vector<fixtures::LedgerFields> records;
    for (int i = 0; i < lines; ++i) {
        records.push_back({.document_number = std::to_string(i + 1),
                           .partner_text = dir.generic_string(),
                           .debit_account = i % 2 == 0 ? "5311" : "461",
                           .credit_account = i % 2 == 0 ? "113" : "5311.01",
                           .amount = 10.0 + i});
    }
    archive.write(dir, name, fixtures::encode_records(records));
}

void link(const FixtureArchive& archive, const fs::path& target, const fs::path& link_path) {
    fs::create_directory_symlink(target, archive.root() / link_path);
}

std::string folders_text(const std::vector<ArchiveFolder>& folders, const fs::path& root) {
    std::string out;
    for (const ArchiveFolder& f : folders) {
        out += f.path.lexically_relative(root).generic_string() + " " + f.year_label + " " +
               f.month_label.value_or("-") + " " + f.current_year_label.value_or("-") + " " +
               (f.has_journal ? "J" : "-") + (f.has_vouchers ? "V" : "-") + (f.has_members ? "M" : "-") + "\n";
    }
    return out;
}

// A new folder beside `name` that the walk meets before it (or after it), whatever order the file
// system lists a folder in: the first of a few candidates that its listing puts there.
fs::path beside(const fs::path& dir, std::string_view name, bool before) {
    std::vector<std::string> candidates;
    for (int i = 0; i < 16; ++i) {
        candidates.push_back((before ? "early" : "late") + std::to_string(i));
        fs::create_directory(dir / candidates.back());
    }
    const auto entries = platform::list_folder(dir);
    EXPECT_TRUE(entries.has_value());
    std::vector<std::string> order;
    for (const auto& entry : entries.value_or(std::vector<platform::FolderEntry>{}))
        order.push_back(entry.name.string());
    const auto at = [&](std::string_view n) { return std::find(order.begin(), order.end(), n) - order.begin(); };
    fs::path chosen;
    for (const std::string& c : candidates) {
        if (chosen.empty() && (before ? at(c) < at(name) : at(c) > at(name))) {
            chosen = dir / c;
        } else {
            fs::remove(dir / c);
        }
    }
    EXPECT_FALSE(chosen.empty()) << "no candidate listed " << (before ? "before " : "after ") << name;
    return chosen;
}

// Gives back what a tree's closed folders took away, so that the fixture can be removed.
void reopen(const fs::path& root) {
    for (auto entry = fs::recursive_directory_iterator(root); entry != fs::recursive_directory_iterator(); ++entry) {
        if (entry->is_directory() && !entry->is_symlink()) fs::permissions(entry->path(), fs::perms::owner_all);
        if (entry->is_symlink()) entry.disable_recursion_pending();
    }
}

std::vector<ArchiveFolder> drained(ArchiveFolderStream stream) {
    std::vector<ArchiveFolder> folders;
    while (auto folder = stream.next()) folders.push_back(std::move(*folder));
    return folders;
}

struct TreeCase {
    const char* shape;
    const char* woc;  // below the fixture's root
    std::function<void(const FixtureArchive&)> make;
};

// Trees where the order of the walk decides what the whole walk finds: a folder reached through a
// link is claimed by whichever path the walk meets first, in the file system's listing order, so
// the links go both ways and the order of each tree's listing cannot spare them.
const TreeCase kTrees[] = {
    {"plain", "woc/2021/07",
     [](const FixtureArchive& a) {
         for (const char* dir : {"woc/2021/07", "woc/2021/06", "woc/2021/11", "woc/2020/12", "woc/2021", "woc"})
             put_journal(a, dir, 3);
         a.write("woc/2021/06", "BAZA.WOK", {});
         a.path("woc/2019/empty");
     }},
    {"links between years and months", "woc/2021/07",
     [](const FixtureArchive& a) {
         for (const char* dir : {"woc/2021/07", "woc/2021/06", "woc/2020/01", "woc/2019/05"}) put_journal(a, dir);
         link(a, "../../2021/07", "woc/2020/01/newest");  // an older month's link to the newest
         link(a, "../../2020/01", "woc/2021/06/older");   // and back
         link(a, "../../2021", "woc/2019/05/year");       // a whole year under an older month
         link(a, "2021", "woc/2030");                     // a year named by its link: labelled 2030
         link(a, "..", "woc/2021/07/up");                 // a loop
     }},
    {"the same folder twice", "woc/2021/07",
     [](const FixtureArchive& a) {
         put_journal(a, "woc/2021/07", 4);
         put_journal(a, "woc/2021/05");
         a.path("woc/2020");
         link(a, "07", "woc/2021/08");          // a newer month that is the same folder
         link(a, "2021/07", "woc/copy");        // and a "Curent" one
         link(a, "../2021/05", "woc/2020/05");  // an older one
     }},
    {"spellings and closed folders", "woc/2021/07",
     [](const FixtureArchive& a) {
         put_journal(a, "woc/2021/07", 2, "arhcont.wok");
         put_journal(a, "woc/2021/06", 2, "Arhcont.Wok");  // the journal only where names fold
         put_journal(a, "woc/2021/05", 2, "ARHCONT.WO\u212A");
         put_journal(a, "woc/2021/04");
         put_journal(a, "woc/2021/03");
         put_journal(a, "woc/2020/02", 1);
         test_support::put_in_place(a.root() / "woc/2021/03/ARHCONT.WOK", test_support::Stand::Directory);
         fs::resize_file(a.root() / "woc/2020/02/ARHCONT.WOK", 82 + 5);  // cut: the sheet stops on it
         fs::permissions(a.root() / "woc/2021/04", fs::perms::owner_read | fs::perms::group_read);
         fs::permissions(a.root() / "woc/2021/06", fs::perms::none);
     }},
    {"Curent folders and years below them", "woc/2021/07",
     [](const FixtureArchive& a) {
         for (const char* dir : {"woc/2021/07", "woc/extra", "woc/2021/7/zi", "woc/2021/07/copie"}) put_journal(a, dir);
         // Met after the year: a "Curent" folder and a newer year below it still come first.
         const fs::path late = beside(a.path("woc"), "2021", false);
         put_journal(a, late.lexically_relative(a.root()));
         put_journal(a, (late / "x" / "2030" / "01").lexically_relative(a.root()));
     }},
    {"a year's month met before the year folder", "woc/2021/07",
     [](const FixtureArchive& a) {
         put_journal(a, "woc/2021/07");
         // Older than the year folder's months, yet they come after it only once they are found.
         const fs::path early = beside(a.path("woc"), "2021", true);
         put_journal(a, (early / "2021" / "01").lexically_relative(a.root()));
         a.write(early.lexically_relative(a.root()), "ACTE.WOK", {});
     }},
    {"a root inside a year folder", "t/2019/woc/a/b",
     [](const FixtureArchive& a) {
         for (const char* dir : {"t/2019/woc/a/b", "t/2019/woc/c", "t/2019/woc", "t/2019/woc/a/2020/01"})
             put_journal(a, dir);
     }},
};

// The folders one at a time are the folders of the whole walk, in its order, with its paths and
// labels; and so an account sheet read from them, however early it stops, is the sheet read
// from the whole walk's folders.
TEST(ArchiveFolderStream, GivesTheWholeWalksFoldersAndSheets) {
    for (const TreeCase& tree : kTrees) {
        SCOPED_TRACE(tree.shape);
        FixtureArchive archive;
        tree.make(archive);
        const fs::path woc = archive.root() / tree.woc;
        const std::vector<ArchiveFolder> whole = discover_woc_archives(woc);
        ASSERT_FALSE(whole.empty());
        EXPECT_EQ(folders_text(drained(ArchiveFolderStream(woc)), archive.root()), folders_text(whole, archive.root()));

        for (const std::optional<std::string>& year :
             {std::optional<std::string>{}, std::optional<std::string>{"2021"}, std::optional<std::string>{"Curent"}}) {
            for (const std::size_t limit : {1u, 2u, 3u, 5u, 1000u}) {
                for (const char* account : {"5311", "461"}) {
                    EXPECT_EQ(fixtures::sheet_text(search_woc_account_sheet(woc, account, year, std::nullopt, limit)),
                              fixtures::sheet_text(search_account_sheet(whole, account, year, std::nullopt, limit)))
                        << account << " in " << year.value_or("every year") << ", " << limit << " lines";
                }
            }
        }
        reopen(archive.root());
    }
}

// The trees above hold what they are meant to: a folder the whole walk reached through a link,
// whichever way the listing ordered it.
TEST(ArchiveFolderStream, TheTreesHoldFoldersReachedThroughLinks) {
    FixtureArchive archive;
    kTrees[1].make(archive);
    const auto whole = discover_woc_archives(archive.root() / kTrees[1].woc);
    const auto through = [&](const std::string& name) {
        return std::count_if(whole.begin(), whole.end(), [&](const ArchiveFolder& f) {
            const std::string path = f.path.generic_string();
            return path.find("/" + name + "/") != std::string::npos || path.ends_with("/" + name);
        });
    };
    EXPECT_GT(through("newest") + through("older") + through("year") + through("2030"), 0);
}

// A folder settled before anything else is listed ("Curent" comes first and the WOC tree's root
// is walked first) is given without the rest of the tree being walked.
TEST(ArchiveFolderStream, StopsWalkingWhenTheNextFolderIsSettled) {
    FixtureArchive archive;
    for (const char* dir : {"woc", "woc/2021/07", "woc/2021/06", "woc/extra"}) put_journal(archive, dir);
    ArchiveFolderStream stream(archive.root() / "woc/2021/07");
    const auto first = stream.next();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->path, archive.root() / "woc");
    EXPECT_EQ(first->current_year_label, "2021");
    // Whatever the walk had not listed yet is gone before it gets there.
    for (const char* dir : {"2021", "extra"}) fs::remove_all(archive.root() / "woc" / dir);
    EXPECT_FALSE(stream.next());
}

}  // namespace
}  // namespace veltora
