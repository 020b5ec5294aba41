// The window's menu bar on the generated small sample: every action by its shortcut, the Alt
// mnemonics, the captions following the language switch, the checked mode and the Despre box.
#ifdef VELTORA_SAMPLE_TOOL
#include <gtest/gtest.h>
#include <QAction>
#include <QClipboard>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

#include "gui/app_state.hpp"
#include "gui/effect_runner.hpp"
#include "gui/qt/menu_bar.hpp"
#include "gui/qt/table_view.hpp"
#include "gui/qt/viewer_window.hpp"
#include "gui/startup.hpp"
#include "gui/views/menu_view.hpp"
#include "gui/views/view.hpp"
#include "qt_test_app.hpp"
#include "sample_window_support.hpp"
#include "synchronous_program.hpp"

namespace veltora::gui::qt {
namespace {

using namespace veltora::gui::qt::testing;

// Drives the window's menu bar by key sequences, triggered actions and dispatched messages, and
// checks the outcome in the application state, the widgets or the clipboard. Every test gets its
// own sample, state and window from SetUp. The test and the window's program share one ViewerApp,
// so what a key press changed is read straight from app_. The program runs synchronously, so state
// is compared right after the input; waits appear only where a dialog or a popup menu has to come
// up.
class MenuBar : public ::testing::Test {
protected:
    void SetUp() override {
        test_application();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests use the
        // window and its menu bar without checking them again.
        ASSERT_TRUE(sample_.ready());
        app_ = std::make_shared<ViewerApp>(start_viewer_app());
        ViewerProgram program = testing::synchronous_program(app_);
        // Must be set before the program is moved into the window. The lambda holds its own shared
        // pointer to the state and builds the text when called, so it shows the folders loaded at
        // that moment.
        program.about = [app = app_](std::string_view version, std::string_view qt_version) {
            return about_text(*app, version, qt_version);
        };
        window_ = std::make_unique<ViewerWindow>(std::move(program));
        window_->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
        ASSERT_NE(window_->menu_bar(), nullptr);
    }

    QAction& action(const char* id) {
        QAction* found = window_->menu_bar()->action(id);
        EXPECT_NE(found, nullptr) << id;
        // An unknown id is recorded as a failure, and this stand-by action is returned so that the
        // caller's chained call does not dereference null and the test can go on.
        static QAction none;
        return found ? *found : none;
    }

    void keys(const char* sequence) { QTest::keySequence(window_.get(), QKeySequence(QString::fromLatin1(sequence))); }

    // Members are destroyed in reverse order: the window goes first, then the state it shows, then
    // the sample folder.
    SampleFolder sample_;
    std::shared_ptr<ViewerApp> app_;
    std::unique_ptr<ViewerWindow> window_;
};

TEST_F(MenuBar, ModeShortcutsSwitchModesAndCheckTheCurrentOne) {
    // Ctrl+1 comes last so that going to Members is a real switch, from Templates.
    const std::pair<const char*, ViewMode> modes[] = {{"Ctrl+2", ViewMode::Receipts},
                                                      {"Ctrl+3", ViewMode::AccountSheets},
                                                      {"Ctrl+4", ViewMode::AccountsGuarantors},
                                                      {"Ctrl+5", ViewMode::Templates},
                                                      {"Ctrl+1", ViewMode::Members}};
    // Listed in the order of the ViewMode values, because the loop compares the index with the
    // mode cast to int: after Ctrl+3 only ids[2], "view.account_sheets", may be checked.
    const char* ids[] = {"view.members", "view.receipts", "view.account_sheets", "view.accounts_guarantors",
                         "view.templates"};
    for (const auto& [shortcut, mode] : modes) {
        keys(shortcut);
        EXPECT_EQ(app_->mode, mode) << shortcut;
        for (int i = 0; i < 5; ++i) EXPECT_EQ(action(ids[i]).isChecked(), i == static_cast<int>(mode)) << ids[i];
    }
}

TEST_F(MenuBar, FindFocusesTheSearchBoxOfTheCurrentMode) {
    keys("Ctrl+2");
    keys("Ctrl+F");
    auto* focused = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused, input_with_placeholder(*window_, focused->placeholderText()));
    testing::type_text(focused, QStringLiteral("12"));
    // The typed text reaching the receipts' own search shows that the focused box belongs to the
    // mode chosen by Ctrl+2.
    EXPECT_EQ(app_->receipts.search, "12");
}

TEST_F(MenuBar, SelectAllAndCopyTakeTheWholeTableShown) {
    keys("Ctrl+4");  // the chart of accounts
    auto* table = qobject_cast<ElementTableView*>(visible_table(*window_));
    ASSERT_NE(table, nullptr);
    ASSERT_GT(table->model()->rowCount(), 1);
    table->setFocus();
    // Text left by an earlier test must not be able to satisfy the count below.
    QApplication::clipboard()->clear();
    action("edit.select_all").trigger();
    action("edit.copy").trigger();
    const QStringList lines = QApplication::clipboard()->text().split(QLatin1Char('\n'));
    // A table of 40 rows gives 41 lines. The split keeps empty parts, so a newline after the last
    // row would make it 42 and fail.
    EXPECT_EQ(lines.size(), 1 + table->model()->rowCount());  // the header and every row
}

TEST_F(MenuBar, ReloadReadsTheArchivesAgainAndChooseOpensThePanelWithTheDialog) {
    // Emptied by hand, so members found after F5 can only come from the reload.
    app_->dataset.members.clear();
    keys("F5");
    EXPECT_FALSE(app_->dataset.members.empty());

    keys("Ctrl+O");
    EXPECT_TRUE(app_->paths.panel_open);
    QFileDialog* dialog = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (dialog = window_->findChild<QFileDialog*>()) != nullptr; }, 3000));
    dialog->reject();
    EXPECT_TRUE(app_->paths.panel_open);
}

TEST_F(MenuBar, CaptionsFollowTheLanguageAndCarryTheirMnemonics) {
    QMenu* file = window_->menu_bar()->menu("file");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->title(), QStringLiteral("&Fișier"));
    EXPECT_EQ(action("file.reload").text(), QStringLiteral("&Reîncarcă"));
    EXPECT_EQ(action("file.reload").shortcut(), QKeySequence(Qt::Key_F5));
    // The QMenu fetched before the switch is still used after it: captions have to change in
    // place, on the same objects.
    window_->dispatch(msg::LanguageToggled{});
    EXPECT_EQ(file->title(), QStringLiteral("&File"));
    EXPECT_EQ(action("file.reload").text(), QStringLiteral("&Reload"));
    EXPECT_EQ(action("file.quit").shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));

    // Alt+F opens the File menu from the keyboard.
    QTest::keyClick(window_.get(), Qt::Key_F, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return file->isVisible(); }, 3000));
    QTest::keyClick(file, Qt::Key_Escape);
}

TEST_F(MenuBar, AboutNamesVersionQtAndFoldersAndQuitClosesTheWindow) {
    action("help.about").trigger();
    QMessageBox* about = nullptr;
    // The trigger returns before the box is answered, and the box is then found by polling; a box
    // that blocked inside the trigger would hang the test here.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (about = window_->findChild<QMessageBox*>()) != nullptr; }, 3000));
    const QString text = about->text();
    EXPECT_TRUE(text.contains(QStringLiteral("Veltora Legacy Viewer"))) << to_utf8(text);
    EXPECT_TRUE(text.contains(QStringLiteral("Qt ") + QString::fromLatin1(qVersion()))) << to_utf8(text);
    EXPECT_TRUE(text.contains(QStringLiteral("WOC: ") + to_qstring(app_->dataset.loaded_woc_dir.string())))
        << to_utf8(text);
    about->accept();

    bool closed = false;
    QObject::connect(window_.get(), &ViewerWindow::closed, [&] { closed = true; });
    keys("Ctrl+Q");
    // The window object still belongs to the fixture after it closes, so its visibility can be
    // read.
    EXPECT_TRUE(closed);
    EXPECT_FALSE(window_->isVisible());
}

}  // namespace
}  // namespace veltora::gui::qt
#endif  // VELTORA_SAMPLE_TOOL
