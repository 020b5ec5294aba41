// The in-window folder explorer: markers, sub-folder order, parent button and shortcuts.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <utility>

#include "gui/views/explorer_view.hpp"
#include "support/legacy_writers.hpp"
#include "view_test_support.hpp"

namespace veltora::gui {
namespace {

namespace fs = std::filesystem;
using testing::message_as;
using testing::sends;

// Builds the state of an open explorer without going through update(). The target and the folder
// must be set before the disk is observed, because the disk question names the explorer's folder
// only while a target is set; observed earlier, the listing would be empty.
ViewerApp explorer_on(const fs::path& dir, PathTarget target = PathTarget::Woc) {
    ViewerApp app;
    app.paths.explorer_target = target;
    app.paths.explorer_dir = dir;
    testing::observe_disk_now(app);  // as update() leaves the state after opening or walking
    return app;
}

// The file names are written in mixed case while the markers expected below have one fixed
// spelling, so the match must ignore case: baza.wok gives BAZA.WOK and CHITANTA.XML gives
// chitanta.xml.
TEST(ExplorerView, ListsSubFoldersInCodeUnitOrderWithTheirMarkers) {
    fixtures::FixtureArchive archive;
    archive.write("beta", "baza.wok", {});
    archive.write_text("Alpha/CHITANTA.XML", "");
    archive.path("Zeta");
    archive.path("ăla");  // non-ASCII sorts after every ASCII name
    archive.write_text("both/BAZA.WOK", "");
    archive.write_text("both/chitanta.xml", "");
    archive.write_text("file.txt", "");  // plain files are not listed

    const Element explorer = explorer_view(explorer_on(archive.root()));
    // The shortcuts and the parent button send ExplorerNavigate too, so the message alone does not
    // pick out the rows; their padding of 6 by 10 does. The pointers found point into explorer,
    // which has to outlive them.
    const auto rows = [&] {
        std::vector<const Button*> found;
        for (const Button* b : find_all<Button>(explorer)) {
            if (message_as<msg::ExplorerNavigate>(b->on_press) && b->padding == Padding{6, 10}) found.push_back(b);
        }
        return found;
    }();
    ASSERT_EQ(rows.size(), 5u);
    // Capitals sort before small letters, so Zeta comes before beta, and beta before both because
    // e precedes o. The folder holding both files shows the member file's marker only.
    const char* expected[][2] = {
        {"Alpha", "[✓ chitanta.xml]"}, {"Zeta", ""}, {"beta", "[✓ BAZA.WOK]"}, {"both", "[✓ BAZA.WOK]"}, {"ăla", ""}};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // The caption is the row's texts joined without spaces, for example "📁Alpha[✓
        // chitanta.xml]"; a folder without a marker ends after its name.
        EXPECT_EQ(caption_of(*rows[i]), std::string("📁") + expected[i][0] + expected[i][1]);
        EXPECT_EQ(message_as<msg::ExplorerNavigate>(rows[i]->on_press)->path, archive.root() / expected[i][0]);
        EXPECT_EQ(rows[i]->look, Look::Secondary);
    }
    EXPECT_NE(find_text(explorer, "Folder curent fără markeri speciali"), nullptr);
    // One list, which a screen reader names by the folder it chooses.
    for (const auto& [target, name] : {std::pair{PathTarget::Woc, "Subdirectoare pentru folderul WOC"},
                                       std::pair{PathTarget::Fir, "Subdirectoare pentru folderul FIR"}}) {
        const Element shown = explorer_view(explorer_on(archive.root(), target));
        const auto lists = find_all<ButtonList>(shown);
        ASSERT_EQ(lists.size(), 1u);
        EXPECT_EQ(lists.front()->caption, name);
        EXPECT_EQ(lists.front()->entries.size(), rows.size());
    }
}

TEST(ExplorerView, CurrentFolderMarkerPrefersTheMemberFile) {
    fixtures::FixtureArchive archive;
    archive.write_text("both/baza.wok", "");
    archive.write_text("both/chitanta.xml", "");
    archive.write_text("fir/CHITANTA.XML", "");

    // The explorer is a temporary here, so the pointer found may only be compared with null inside
    // this expression, not kept.
    EXPECT_NE(find_text(explorer_view(explorer_on(archive.path("both"))), "✓ Conține BAZA.WOK (Bază Membri)"), nullptr);
    EXPECT_NE(find_text(explorer_view(explorer_on(archive.path("fir"))), "✓ Conține chitanta.xml (Șablon Chitanță)"),
              nullptr);
}

TEST(ExplorerView, EmptyOrUnreadableFolderShowsTheEmptyListText) {
    fixtures::FixtureArchive archive;
    // The first folder is made by the fixture; the second is only a path that was never created.
    // An unreadable folder must look like an empty one, not break the view.
    for (const fs::path& dir : {archive.path("empty"), archive.root() / "missing"}) {
        const Element explorer = explorer_view(explorer_on(dir));
        const Text* empty = find_text(explorer, "Nu există subdirectoare în această locație.");
        ASSERT_NE(empty, nullptr) << dir;
        EXPECT_EQ(enclosing<Box>(explorer, empty)->padding, Padding::all(10));
    }
}

TEST(ExplorerView, ParentButtonOnlyBelowARoot) {
    fixtures::FixtureArchive archive;
    const fs::path dir = archive.path("a/b");
    const Element inside = explorer_view(explorer_on(dir));
    const Button* parent = find_button_by_caption(inside, "⬆Părinte (..)");
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(message_as<msg::ExplorerNavigate>(parent->on_press)->path, archive.path("a"));

    // The root has no parent, so the button is left out altogether instead of being shown without
    // effect.
    EXPECT_EQ(find_button_by_caption(explorer_view(explorer_on("/")), "⬆Părinte (..)"), nullptr);

    EXPECT_EQ(parent_folder("/"), std::nullopt);
    EXPECT_EQ(parent_folder("/srv"), fs::path("/"));
    // The trailing slash has to be dropped first: the standard parent_path() of "/srv/woc/" is
    // "/srv/woc", which would make the first press seem to do nothing.
    EXPECT_EQ(parent_folder("/srv/woc/"), fs::path("/srv"));
    // A relative path is cut as text and stays relative; it is not first resolved against the
    // working folder.
    EXPECT_EQ(parent_folder("woc/2021"), fs::path("woc"));
}

TEST(ExplorerView, TitlesShortcutsAndClosingActions) {
    fixtures::FixtureArchive archive;
    const Element woc = explorer_view(explorer_on(archive.root(), PathTarget::Woc));
    EXPECT_NE(find_text(woc, "📂 Explorator Directoare — Selectare Director WOC (Arhive Binare)"), nullptr);
    EXPECT_NE(find_text(woc, archive.root().string()), nullptr);
    EXPECT_NE(find_text(woc, "Locație selectată: "), nullptr);
    EXPECT_NE(find_text(explorer_view(explorer_on(archive.root(), PathTarget::Fir)),
                        "📂 Explorator Directoare — Selectare Director FIR (Șabloane Chitanțe)"),
              nullptr);

    // The shortcuts send relative paths unchanged, so they lead to folders under the program's
    // working folder and not under the folder listed.
    EXPECT_TRUE(sends(find_button_by_caption(woc, "🏠 Curent"), msg::ExplorerNavigate{"."}));
    EXPECT_TRUE(sends(find_button_by_caption(woc, "📁 woc"), msg::ExplorerNavigate{"woc"}));
    EXPECT_TRUE(sends(find_button_by_caption(woc, "📁 FIR"), msg::ExplorerNavigate{"FIR"}));
    const Button* ok = find_button_by_caption(woc, "✅OK — Selectează Acest Folder");
    EXPECT_TRUE(sends(ok, msg::ExplorerChooseCurrent{}));
    EXPECT_EQ(ok->look, Look::Primary);
    // Two buttons close the explorer, and both send the same message, so cancelling and closing
    // cannot differ in effect.
    EXPECT_TRUE(sends(find_button_by_caption(woc, "✕ Închide"), msg::CloseExplorer{}));
    EXPECT_TRUE(sends(find_button_by_caption(woc, "✕ Anulează"), msg::CloseExplorer{}));

    const auto chain =
        ancestors_of(woc, find_text(woc, "📂 Explorator Directoare — Selectare Director WOC (Arhive Binare)"));
    // The frame is looked for among all the title's ancestors, since the title may sit in inner
    // rows or boxes; one bordered box 720 wide with padding 20 is enough.
    const auto is_explorer_box = [](const Element* e) {
        const Box* b = e->as<Box>();
        return b && b->bordered && b->width == Length::fixed(720) && b->padding == Padding::all(20);
    };
    EXPECT_TRUE(std::ranges::any_of(chain, is_explorer_box));
}

}  // namespace
}  // namespace veltora::gui
