// The keys and actions that leave the path panel, open the paths for one run, step through the
// member's tabs and open a member; the FIR field following the WOC field; the window started on the
// command line's folders; the tables' context menus and names.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "gui/effect_runner.hpp"
#include "gui/startup.hpp"
#include "gui/update.hpp"
#include "gui/views/view.hpp"
#include "view_test_support.hpp"
#include "viewer_fixture.hpp"

namespace veltora::gui {
namespace {

namespace fs = std::filesystem;
using namespace veltora::gui::testing;

class KeyboardUpdateTest : public ::testing::Test {
protected:
    KeyboardUpdateTest() : cwd_(archive_.root()) {
        write_sample_archive(archive_);
        app_ = start_viewer_app();
    }

    void send(const ViewerMessage& message) { update_now(app_, message); }

    // A second archive with its own FIR folder beside it: moved/woc/2022/01 and moved/FIR.
    void write_moved_archive() {
        fs::create_directories("moved/woc/2022");
        fs::copy("other/2022/01", "moved/woc/2022/01", fs::copy_options::recursive);
        fs::create_directories("moved/FIR");
        fs::copy_file("FIR/chitanta.xml", "moved/FIR/chitanta.xml");
    }

    fx::FixtureArchive archive_;
    WorkingDirectory cwd_;
    ViewerApp app_;
};

// Escape, a mode shortcut and Ctrl+F leave the panel while records are shown; without records the
// panel is the only way to load some, so it stays (its close buttons are hidden too). A mode
// shortcut and Ctrl+F leave the explorer over the panel with it, and keep both where the panel stays.
TEST_F(KeyboardUpdateTest, KeysLeaveThePathPanelOnlyWhileRecordsAreShown) {
    const std::vector<ViewerMessage> leaving = {msg::EscapePressed{}, msg::ModeSelected{ViewMode::Receipts},
                                                msg::FindAsked{}};
    for (const ViewerMessage& key : leaving) {
        send(msg::OpenPathPanel{});
        ASSERT_TRUE(app_.paths.panel_open);
        send(key);
        EXPECT_FALSE(app_.paths.panel_open) << key.index();
    }
    for (const ViewerMessage& key : {leaving[1], leaving[2]}) {
        send(msg::OpenPathPanel{});
        send(msg::OpenExplorer{PathTarget::Woc});
        send(key);
        EXPECT_FALSE(app_.paths.explorer_target.has_value()) << key.index();
        EXPECT_FALSE(app_.paths.panel_open) << key.index();
    }
    send(msg::WocPathEdited{"empty-woc"});
    send(msg::SavePaths{});
    ASSERT_TRUE(app_.dataset.members.empty());
    send(msg::OpenPathPanel{});
    for (const ViewerMessage& key : leaving) {
        send(key);
        EXPECT_TRUE(app_.paths.panel_open) << key.index();
    }
    send(msg::OpenExplorer{PathTarget::Fir});
    for (const ViewerMessage& key : {leaving[1], leaving[2]}) {
        send(key);
        EXPECT_EQ(app_.paths.explorer_target, PathTarget::Fir) << key.index();
    }
}

// F1 opens the help page over whatever is shown; Escape closes it first, the explorer next (back to
// the panel, even where the panel must stay) and the panel last.
TEST_F(KeyboardUpdateTest, EscapeClosesTheHelpPageThenTheExplorerThenThePanel) {
    send(msg::OpenPathPanel{});
    send(msg::OpenExplorer{PathTarget::Woc});
    send(msg::HelpToggled{});
    ASSERT_TRUE(app_.help_open);
    EXPECT_NE(find_text(view(app_), "Scurtături de tastatură"), nullptr);
    send(msg::EscapePressed{});
    EXPECT_FALSE(app_.help_open);
    EXPECT_NE(find_text(view(app_), "📂 Explorator Directoare — Selectare Director WOC (Arhive Binare)"), nullptr);
    send(msg::EscapePressed{});
    EXPECT_FALSE(app_.paths.explorer_target.has_value());
    EXPECT_TRUE(app_.paths.panel_open);
    send(msg::EscapePressed{});
    EXPECT_FALSE(app_.paths.panel_open);
    send(msg::HelpToggled{});
    send(msg::ModeSelected{ViewMode::Audit});  // a mode shortcut shows that mode
    EXPECT_FALSE(app_.help_open);
}

// "Deschide" reads the fields' folders for this run: the records and archives are the new
// folder's, config.ini keeps every byte; folders that do not exist change nothing.
TEST_F(KeyboardUpdateTest, OpeningForThisRunLoadsTheFoldersWithoutWritingConfigIni) {
    const std::string saved = read_text("config.ini");
    send(msg::OpenPathPanel{});
    send(msg::WocPathEdited{"nowhere"});
    send(msg::OpenPathsForRun{});
    EXPECT_TRUE(app_.paths.panel_open);
    EXPECT_TRUE(app_.status_is_error);
    EXPECT_EQ(app_.dataset.members.size(), 3u);
    EXPECT_EQ(app_.dataset.loaded_woc_dir, fs::path("woc/2021/07"));

    send(msg::WocPathEdited{" other/2022/01 "});
    send(msg::OpenPathsForRun{});
    EXPECT_FALSE(app_.paths.panel_open);
    EXPECT_FALSE(app_.status_is_error);
    EXPECT_EQ(app_.dataset.loaded_woc_dir, fs::path("other/2022/01"));
    ASSERT_EQ(app_.dataset.members.size(), 1u);
    EXPECT_EQ(app_.dataset.members.front().name, "STAN ELENA");
    EXPECT_EQ(read_text("config.ini"), saved);
    // Opened again, the panel shows the folders in use.
    send(msg::OpenPathPanel{});
    EXPECT_EQ(app_.paths.woc_input, "other/2022/01");
}

// A FIR folder beside the archive a new WOC folder belongs to replaces the FIR field, and the
// field's check is made for that folder; without one the field stays as typed.
TEST_F(KeyboardUpdateTest, FirFieldFollowsTheWocFolderToTheFirBesideIt) {
    write_moved_archive();
    const fs::path moved = fs::current_path() / "moved";
    send(msg::OpenPathPanel{});
    send(msg::FirPathEdited{"FIR"});

    send(msg::WocPathEdited{(moved / "woc/2022/01").string()});
    EXPECT_EQ(app_.paths.fir_input, (moved / "FIR").string());
    EXPECT_TRUE(app_.disk.fir_check.starts_with("✓")) << app_.disk.fir_check;

    send(msg::FirPathEdited{"typed"});
    send(msg::WocPathEdited{(moved / "woc/2022/0").string()});  // half typed: no such folder
    EXPECT_EQ(app_.paths.fir_input, "typed");
    send(msg::WocFolderPicked{moved / "woc"});
    EXPECT_EQ(app_.paths.fir_input, (moved / "FIR").string());
    // The explorer's choice of a WOC folder is followed the same way; its choice of a FIR folder wins.
    send(msg::FirPathEdited{"typed"});
    send(msg::OpenExplorer{PathTarget::Woc});
    send(msg::ExplorerNavigate{moved / "woc/2022"});
    send(msg::ExplorerChooseCurrent{});
    EXPECT_EQ(app_.paths.woc_input, (moved / "woc/2022").string());
    EXPECT_EQ(app_.paths.fir_input, (moved / "FIR").string());
    send(msg::OpenExplorer{PathTarget::Fir});
    send(msg::ExplorerNavigate{fs::current_path() / "FIR"});
    send(msg::ExplorerChooseCurrent{});
    EXPECT_EQ(app_.paths.fir_input, (fs::current_path() / "FIR").string());

    fs::remove_all(moved / "FIR");
    send(msg::FirPathEdited{"FIR"});
    send(msg::WocFolderPicked{moved / "woc/2022/01"});
    EXPECT_EQ(app_.paths.fir_input, "FIR");
}

// The window started with --dir and --fir shows those folders' records, with no first-run panel,
// and leaves config.ini as it was.
TEST_F(KeyboardUpdateTest, StartedOnTheCommandLineFoldersForThisRunOnly) {
    write_moved_archive();
    const fs::path root = fs::current_path();
    fs::create_directories("elsewhere/a/b");
    fs::rename("config.ini", "elsewhere/a/b/config.ini");
    const std::string saved = read_text("elsewhere/a/b/config.ini");
    WorkingDirectory away(root / "elsewhere/a/b");  // the configured relative folders are not found from here

    const ViewerApp missing = start_viewer_app(ViewerSession{"config.ini", {}, {}});
    EXPECT_TRUE(missing.paths.panel_open);

    const ViewerApp app = start_viewer_app(ViewerSession{"config.ini", root / "moved/woc/2022/01", root / "moved/FIR"});
    EXPECT_FALSE(app.paths.panel_open);
    EXPECT_EQ(app.dataset.loaded_woc_dir, root / "moved/woc/2022/01");
    EXPECT_EQ(app.dataset.loaded_fir_dir, root / "moved/FIR");
    ASSERT_EQ(app.dataset.members.size(), 1u);
    EXPECT_TRUE(app.dataset.receipt_template.has_value());
    EXPECT_EQ(read_text("config.ini"), saved);
}

TEST_F(KeyboardUpdateTest, TabKeysStepThroughTheMembersTabsBothWays) {
    ASSERT_TRUE(app_.member.selected.has_value());
    struct Case {
        DetailTab from;
        int step;
        DetailTab to;
    };
    const std::vector<Case> cases = {
        {DetailTab::Summary, 1, DetailTab::FundDeposits},
        {DetailTab::LedgerJournal, 1, DetailTab::Summary},
        {DetailTab::Summary, -1, DetailTab::LedgerJournal},
        {DetailTab::CashFlows, -1, DetailTab::AidsReceived},
    };
    for (const Case& c : cases) {
        send(msg::DetailTabSelected{c.from});
        send(msg::DetailTabStepped{c.step});
        EXPECT_EQ(app_.detail_tab, c.to) << static_cast<int>(c.from) << " " << c.step;
    }
    // Only where the tabs are shown.
    send(msg::ModeSelected{ViewMode::Receipts});
    send(msg::DetailTabStepped{1});
    EXPECT_EQ(app_.detail_tab, DetailTab::AidsReceived);
}

TEST_F(KeyboardUpdateTest, OpeningAMemberSelectsItAndShowsItsSummary) {
    send(msg::DetailTabSelected{DetailTab::CashFlows});
    send(msg::MemberOpened{2});
    EXPECT_EQ(app_.member.selected, 2u);
    EXPECT_EQ(app_.detail_tab, DetailTab::Summary);
    EXPECT_EQ(app_.member.card.member_name, filtered_member(app_, 2).name);
}

// Every table with an id offers Copy, its export and, where the table has a search input,
// "Filtrează după această valoare", which types the cell into that input; each is named for a
// screen reader.
TEST_F(KeyboardUpdateTest, TablesOfferCopyAndFilterByTheCellTheirNameIsTheirCaption) {
    struct Case {
        ViewMode mode;
        TableId table;
        std::size_t column;
        std::optional<ViewerMessage> filter;  // none: no filter entry, or none for that column
        bool has_filter;
    };
    const std::vector<Case> cases = {
        {ViewMode::Receipts, TableId::Receipts, 2, msg::ReceiptSearchChanged{"cell"}, true},
        {ViewMode::AccountsGuarantors, TableId::Accounts, 0, msg::RegistryFilterChanged{"cell"}, true},
        {ViewMode::AccountSheets, TableId::AccountSheet, 1, msg::LedgerPartnerChanged{"cell"}, true},
        {ViewMode::AccountSheets, TableId::AccountSheet, 4, msg::LedgerAccountChanged{"cell"}, true},
        {ViewMode::AccountSheets, TableId::AccountSheet, 5, std::nullopt, true},  // a sum filters nothing
        {ViewMode::Members, TableId::FundDeposits, 0, std::nullopt, false},
    };
    for (const Case& c : cases) {
        send(msg::ModeSelected{c.mode});
        if (c.table == TableId::FundDeposits) send(msg::DetailTabSelected{DetailTab::FundDeposits});
        const Element window = view(app_);
        const Table* shown = nullptr;
        for (const Table* t : find_all<Table>(window)) {
            if (t->id == c.table) shown = t;
        }
        ASSERT_NE(shown, nullptr) << static_cast<int>(c.table);
        EXPECT_FALSE(shown->caption.empty());
        ASSERT_GE(shown->context_actions.size(), 2u);
        EXPECT_EQ(shown->context_actions.front().caption, "&Copiază");
        EXPECT_TRUE(shown->context_actions.front().copies_selection);
        EXPECT_EQ(shown->context_actions.back().message, ViewerMessage(msg::ExportTableAsked{c.table}));
        const ContextAction* filter = nullptr;
        for (const ContextAction& action : shown->context_actions) {
            if (action.from_cell) filter = &action;
        }
        ASSERT_EQ(filter != nullptr, c.has_filter) << static_cast<int>(c.table);
        if (filter) {
            EXPECT_EQ(filter->from_cell(c.column, "cell"), c.filter) << static_cast<int>(c.table);
        }
    }
}

// The mode buttons and the card's tabs keep one role whether chosen or not.
TEST_F(KeyboardUpdateTest, ModeAndTabButtonsAreChoicesWhetherChosenOrNot) {
    const Element window = view(app_);
    std::size_t choices = 0;
    for (const Button* b : find_all<Button>(window)) {
        if (sends(b, msg::ModeSelected{ViewMode::Receipts}) || sends(b, msg::ModeSelected{ViewMode::Members}) ||
            sends(b, msg::DetailTabSelected{DetailTab::Summary}) ||
            sends(b, msg::DetailTabSelected{DetailTab::CashFlows})) {
            EXPECT_TRUE(b->choice);
            ++choices;
        }
    }
    EXPECT_EQ(choices, 4u);
}

}  // namespace
}  // namespace veltora::gui
