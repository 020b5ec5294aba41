// The real window on the generated small sample, with its menu bar: Escape and Ctrl+F with the path
// panel open, Escape from the folder explorer back to the panel, F1, Ctrl+Tab and Ctrl+PgDown through the card's tabs,
// a double click on a member, the table's context menu (Copy, filter by the cell) and what a screen reader is told of
// the panel's folder buttons, the explorer's folder list, the member list and an empty table.
#ifdef VELTORA_SAMPLE_TOOL
#include <gtest/gtest.h>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <algorithm>
#include <memory>
#include <vector>

#include "gui/app_state.hpp"
#include "gui/effect_runner.hpp"
#include "gui/qt/button_list_view.hpp"
#include "gui/qt/qt_text.hpp"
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

using testing::SampleFolder;

constexpr int kWait = 20'000;  // ms: the machine may be loaded

class KeyboardHost : public ::testing::Test {
protected:
    void SetUp() override {
        testing::test_application();
        ASSERT_TRUE(sample_.ready());
        app_ = std::make_shared<ViewerApp>(start_viewer_app());
        ASSERT_GE(app_->dataset.members.size(), 3u);
        window_ = std::make_unique<ViewerWindow>(testing::synchronous_program(app_));
        window_->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    }

    void TearDown() override {
        // The folder dialogs the panel may have opened close with the window.
        window_.reset();
    }

    QWidget* focused() const { return QApplication::focusWidget(); }
    void keys(const QKeySequence& sequence) { QTest::keySequence(focused() ? focused() : window_.get(), sequence); }

    ElementTableView* table(TableId id) const {
        for (auto* view : window_->findChildren<ElementTableView*>()) {
            if (view->table_id() == id && testing::shown(*view, *window_)) return view;
        }
        return nullptr;
    }

    SampleFolder sample_;
    std::shared_ptr<ViewerApp> app_;
    std::unique_ptr<ViewerWindow> window_;
};

TEST_F(KeyboardHost, EscapeAndFindLeaveThePathPanelAndNeverTypeIntoItsFields) {
    window_->dispatch(msg::OpenPathPanel{});
    QLineEdit* woc = testing::input_with_placeholder(*window_, QStringLiteral("ex: woc/2021/07"));
    ASSERT_NE(woc, nullptr);
    EXPECT_EQ(woc->accessibleName(), QStringLiteral("Director WOC (Arhive Financiare .WOK, .WDX):"));
    std::vector<QString> folder_buttons;
    QPushButton* explore_woc = nullptr;
    for (QPushButton* b : window_->findChildren<QPushButton*>()) {
        const QString name = b->accessibleName();
        if (name.startsWith(QStringLiteral("Selectare Folder")) ||
            name.startsWith(QStringLiteral("Explorator Folder"))) {
            folder_buttons.push_back(name);
        }
        if (name == QStringLiteral("Explorator Folder WOC")) explore_woc = b;
    }
    std::ranges::sort(folder_buttons);
    EXPECT_EQ(folder_buttons,
              (std::vector<QString>{QStringLiteral("Explorator Folder FIR"), QStringLiteral("Explorator Folder WOC"),
                                    QStringLiteral("Selectare Folder FIR"), QStringLiteral("Selectare Folder WOC")}));

    // The explorer over the panel: its folder list named for the folder it chooses; Escape goes
    // back to the panel, and the next Escape leaves the panel.
    ASSERT_NE(explore_woc, nullptr);
    QTest::mouseClick(explore_woc, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return app_->paths.explorer_target == PathTarget::Woc; }, kWait));
    window_->dispatch(msg::ExplorerNavigate{"woc"});  // the sample's year folders
    const auto folder_list = [&]() -> ElementButtonList* {
        for (auto* candidate : window_->findChildren<ElementButtonList*>()) {
            if (testing::shown(*candidate, *window_)) return candidate;
        }
        return nullptr;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return folder_list() != nullptr; }, kWait));
    EXPECT_EQ(folder_list()->accessibleName(), QStringLiteral("Subdirectoare pentru folderul WOC"));
    keys(QKeySequence(Qt::Key_Escape));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !app_->paths.explorer_target; }, kWait));
    EXPECT_TRUE(app_->paths.panel_open);
    const auto woc_field = [&] { return testing::input_with_placeholder(*window_, QStringLiteral("ex: woc/2021/07")); };
    ASSERT_TRUE(QTest::qWaitFor([&] { return woc_field() != nullptr; }, kWait));
    woc = woc_field();
    woc->setFocus();
    keys(QKeySequence(Qt::Key_Escape));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !app_->paths.panel_open; }, kWait));

    window_->dispatch(msg::OpenPathPanel{});
    testing::input_with_placeholder(*window_, QStringLiteral("ex: woc/2021/07"))->setFocus();
    keys(QKeySequence::Find);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !app_->paths.panel_open; }, kWait));
    auto* search = qobject_cast<QLineEdit*>(focused());
    ASSERT_NE(search, nullptr);
    EXPECT_EQ(search->placeholderText(), QStringLiteral("Căutare nume, fișă, CNP, contract..."));
}

TEST_F(KeyboardHost, HelpKeyTabKeysAndADoubleClickOnAMember) {
    keys(QKeySequence(Qt::Key_F1));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return testing::shows_text(*window_, QStringLiteral("Scurtături de tastatură")); }, kWait));
    keys(QKeySequence(Qt::Key_Escape));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !app_->help_open; }, kWait));

    keys(QKeySequence(Qt::CTRL | Qt::Key_Tab));
    EXPECT_TRUE(QTest::qWaitFor([&] { return app_->detail_tab == DetailTab::FundDeposits; }, kWait));
    keys(QKeySequence(Qt::CTRL | Qt::Key_PageDown));
    EXPECT_TRUE(QTest::qWaitFor([&] { return app_->detail_tab == DetailTab::AidsReceived; }, kWait));
    keys(QKeySequence(Qt::CTRL | Qt::Key_PageUp));
    EXPECT_TRUE(QTest::qWaitFor([&] { return app_->detail_tab == DetailTab::FundDeposits; }, kWait));

    ElementButtonList* list = nullptr;  // the help page replaced the body: the list shown now
    for (auto* candidate : window_->findChildren<ElementButtonList*>()) {
        if (testing::shown(*candidate, *window_)) list = candidate;
    }
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->accessibleName(), QStringLiteral("Lista membrilor"));
    const QRect second = list->visualRect(list->model()->index(2, 0));
    // A member not chosen yet: the first click of the two chooses it and redraws the list.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return app_->member.selected == 2u && app_->detail_tab == DetailTab::Summary; }, kWait));
}

TEST_F(KeyboardHost, ContextMenuCopiesAndFiltersByTheCell) {
    window_->dispatch(msg::ModeSelected{ViewMode::Receipts});
    ElementTableView* receipts = table(TableId::Receipts);
    ASSERT_NE(receipts, nullptr);
    EXPECT_EQ(receipts->accessibleName(), QStringLiteral("Trasabilitate chitanțe"));
    ASSERT_GT(receipts->model()->rowCount(), 0);
    const QModelIndex payer = receipts->model()->index(0, 2);
    const QString name = payer.data().toString();

    std::unique_ptr<QMenu> menu(receipts->make_context_menu(nullptr, payer));
    ASSERT_EQ(menu->actions().size(), 3);
    menu->actions().at(0)->trigger();  // Copiază: the row of the cell, under the header
    EXPECT_TRUE(QApplication::clipboard()->text().contains(name));
    EXPECT_EQ(menu->actions().at(1)->text(), QStringLiteral("&Filtrează după această valoare"));
    menu->actions().at(1)->trigger();
    EXPECT_TRUE(QTest::qWaitFor([&] { return app_->receipts.search == to_utf8(name); }, kWait));
    menu.reset();
}

// The message an empty table paints is its description for a screen reader, while it has no rows.
TEST(EmptyTable, ItsMessageIsTheTablesAccessibleDescription) {
    testing::test_application();
    ElementTableView view(std::make_shared<const Dispatch>([](const ViewerMessage&) {}));
    Table empty{.columns = {{"Data", 90}}, .empty_message = "Nicio depunere în interval."};
    empty.caption = "Depuneri la fondul social";
    view.set_table(empty);
    EXPECT_EQ(view.accessibleName(), QStringLiteral("Depuneri la fondul social"));
    EXPECT_EQ(view.accessibleDescription(), QStringLiteral("Nicio depunere în interval."));
    Table filled = empty;
    filled.rows = {{"01.02.2020"}};
    view.set_table(filled);
    EXPECT_TRUE(view.accessibleDescription().isEmpty());
}

// The row the keys act on is marked while the table has the focus, and only then.
TEST(FocusedTable, ItsCurrentRowIsVisiblyMarked) {
    testing::test_application();
    QWidget window;
    auto* other = new QLineEdit(&window);
    auto* view = new ElementTableView(std::make_shared<const Dispatch>([](const ViewerMessage&) {}), &window);
    view->setGeometry(0, 30, 300, 120);
    Table rows{.columns = {{"Data", 90}, {"Sumă", 100}}, .rows = {{"01.02.2020", "10.00"}, {"02.02.2020", "20.00"}}};
    view->set_table(rows);
    window.resize(320, 160);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    view->setCurrentIndex(view->model()->index(1, 1));
    other->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return other->hasFocus(); }, kWait));
    const QImage unfocused = view->grab().toImage();
    view->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->hasFocus(); }, kWait));
    const QImage focused_image = view->grab().toImage();
    // The frame runs along the whole row, the first column's cell included.
    const QRect first_cell = view->visualRect(view->model()->index(1, 0)).translated(view->viewport()->pos());
    EXPECT_NE(focused_image.copy(first_cell), unfocused.copy(first_cell));
}

}  // namespace
}  // namespace veltora::gui::qt
#endif  // VELTORA_SAMPLE_TOOL
